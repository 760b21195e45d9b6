#pragma once
// Process-wide cache of synthesised clips keyed by the canonical text of their description, so a sound listed
// by many templates or played by many sources is rendered once. Safe to use from any thread.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipCache {
 public:
  static ClipCache& Instance();

  // Validates, then returns the cached clip or synthesises it. Throws ClipDescriptionError.
  AudioClipPtr Get(const ClipDescription& description);
  size_t Size() const;
  size_t SynthesisCount() const;  // renders done since start (or the last Clear)
  void Clear();                   // clips already handed out stay alive with their holders

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<std::string, AudioClipPtr> m_clips;
  size_t m_synthesisCount = 0;
};

}  // namespace engine
