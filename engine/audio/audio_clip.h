#pragma once
// A playable sound: mono float PCM at a fixed rate. Clips are immutable and shared (`AudioClipPtr`): sources,
// voices in the mixer and the clip cache hold the same samples.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_description.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  // Samples in [-1, 1] are expected; the mixer clamps its output, not its input.
  static AudioClipPtr Create(std::string name, int sampleRate, std::vector<float> samples);
  // Synthesised once per distinct description, then shared from the process-wide clip cache.
  // Throws ClipDescriptionError when the description is invalid.
  static AudioClipPtr FromDescription(const ClipDescription& description);

  const std::string& name() const { return m_name; }
  int frequency() const { return m_sampleRate; }   // samples per second
  int channels() const { return 1; }
  size_t samples() const { return m_samples.size(); }  // frames (mono: one sample per frame)
  float length() const { return static_cast<float>(static_cast<double>(m_samples.size()) / m_sampleRate); }  // s
  const std::vector<float>& data() const { return m_samples; }

 private:
  std::string m_name;
  int m_sampleRate;
  std::vector<float> m_samples;
};

}  // namespace engine
