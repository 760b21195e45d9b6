#include "engine/audio/clip_cache.h"

#include "engine/audio/clip_synthesis.h"

namespace engine {

ClipCache& ClipCache::Instance() {
  static ClipCache cache;
  return cache;
}

AudioClipPtr ClipCache::Get(const ClipDescription& description) {
  // Only validated descriptions are stored, so a hit needs no validation.
  std::string key = description.CacheKey();
  {
    std::lock_guard lock(m_mutex);
    if (auto it = m_clips.find(key); it != m_clips.end()) return it->second;
  }
  description.Validate(description.name.empty() ? std::string() : "sound '" + description.name + "'");
  // Rendered outside the lock so one long clip does not hold up other threads; a racing duplicate render is
  // harmless and the first one stored wins.
  std::string name = description.name.empty() ? "clip" : description.name;
  AudioClipPtr clip = AudioClip::Create(std::move(name), description.sampleRate, SynthesizeClip(description));
  std::lock_guard lock(m_mutex);
  ++m_synthesisCount;
  return m_clips.try_emplace(std::move(key), std::move(clip)).first->second;
}

size_t ClipCache::Size() const {
  std::lock_guard lock(m_mutex);
  return m_clips.size();
}

size_t ClipCache::SynthesisCount() const {
  std::lock_guard lock(m_mutex);
  return m_synthesisCount;
}

void ClipCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_clips.clear();
  m_synthesisCount = 0;
}

}  // namespace engine
