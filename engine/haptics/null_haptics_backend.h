#pragma once
// Silent backend that remembers every pulse asked for, in order (tests, headless runs).
#include <vector>

#include "engine/haptics/haptics_backend.h"

namespace engine {

class NullHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticKind kind) override { m_played.push_back(kind); }
  const std::vector<HapticKind>& played() const { return m_played; }
  void Clear() { m_played.clear(); }

 private:
  std::vector<HapticKind> m_played;
};

}  // namespace engine
