#pragma once
// A playable sound: mono float PCM at a fixed rate. Clips are immutable and shared (`AudioClipPtr`): sources,
// voices in the mixer and the clip cache hold the same samples. A clip made from a description is rendered
// when its samples are first asked for (the first play, or the cache's warm-up thread), not when content
// loads: its length is known without the samples.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip_description.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // Rendered on first use of data(): `render` runs once, on whichever thread asks first (the others wait);
  // what it returns is cut or padded to `frames`.
  AudioClip(std::string name, int sampleRate, size_t frames, std::function<std::vector<float>()> render);

  // Samples in [-1, 1] are expected; the mixer clamps its output, not its input.
  static AudioClipPtr Create(std::string name, int sampleRate, std::vector<float> samples);
  // Synthesised once per distinct description, then shared from the process-wide clip cache.
  // Throws ClipDescriptionError when the description is invalid.
  static AudioClipPtr FromDescription(const ClipDescription& description);

  const std::string& name() const { return m_name; }
  int frequency() const { return m_sampleRate; }   // samples per second
  int channels() const { return 1; }
  size_t samples() const { return m_frames; }  // frames (mono: one sample per frame)
  float length() const { return static_cast<float>(static_cast<double>(m_frames) / m_sampleRate); }  // s
  const std::vector<float>& data() const;
  bool rendered() const { return m_rendered.load(std::memory_order_acquire); }

 private:
  std::string m_name;
  int m_sampleRate;
  size_t m_frames;
  mutable std::once_flag m_once;
  mutable std::function<std::vector<float>()> m_render;  // empty once rendered
  mutable std::vector<float> m_samples;
  mutable std::atomic<bool> m_rendered{false};
};

}  // namespace engine
