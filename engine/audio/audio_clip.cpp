#include "engine/audio/audio_clip.h"

#include "engine/audio/clip_cache.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate > 0 ? sampleRate : ClipDescription::kDefaultSampleRate),
      m_samples(std::move(samples)) {}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

AudioClipPtr AudioClip::FromDescription(const ClipDescription& description) {
  return ClipCache::Instance().Get(description);
}

}  // namespace engine
