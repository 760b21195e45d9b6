/*
 * Gives playable clips either ready samples or a callback that `data()` runs on first need.
 * `m_frames` is fixed at construction, so length queries never trigger rendering.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/clip_cache.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate > 0 ? sampleRate : ClipDescription::kDefaultSampleRate),
      m_frames(samples.size()), m_samples(std::move(samples)), m_rendered(true) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t frames, std::function<std::vector<float>()> render)
    : m_name(std::move(name)), m_sampleRate(sampleRate > 0 ? sampleRate : ClipDescription::kDefaultSampleRate),
      m_frames(frames), m_render(std::move(render)) {}

const std::vector<float>& AudioClip::data() const {
  std::call_once(m_once, [this] {
    // Clips built from ready samples have no callback. If the callback throws, `call_once` stays
    // open and the next caller tries again.
    if (!m_render) return;
    std::vector<float> samples = m_render();
    samples.resize(m_frames, 0.0f);
    m_samples = std::move(samples);
    // Frees whatever the callback captured.
    m_render = nullptr;
    // Pairs with the acquire load in `rendered()`: a thread that sees true also sees the samples.
    m_rendered.store(true, std::memory_order_release);
  });
  return m_samples;
}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

AudioClipPtr AudioClip::FromDescription(const ClipDescription& description) {
  return ClipCache::Instance().Get(description);
}

}  // namespace engine
