#pragma once
// Backend of tests and headless runs: remembers every pulse asked for, in order, and, with debug lines on,
// logs each perceptible one ("Haptic: LightImpact") so a transcript shows what a player would have felt.
#include <vector>

#include "engine/haptics/haptics_backend.h"

namespace engine {

class NullHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticKind kind) override;
  const std::vector<HapticKind>& played() const { return m_played; }
  void Clear() { m_played.clear(); }

 private:
  std::vector<HapticKind> m_played;
};

}  // namespace engine
