#pragma once
// The process-wide sound service: one mixer and the backend it plays through. Sources reach it through
// `Audio::System()`. Made once at start by the runner (`Audio::InitBackend`); a process that never calls that
// (a unit test) gets the null backend on first use.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class NullAudioBackend;

class AudioSystem {
 public:
  // Null backend when `headless`; otherwise the SDL device, or the null backend and one warning line when no
  // device can be opened.
  explicit AudioSystem(bool headless);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return m_mixer; }
  AudioBackend& backend() { return *m_backend; }
  NullAudioBackend* nullBackend();  // nullptr when a device plays

  // Starts a voice and tells the backend; `sourceName` is for the record only.
  VoiceId Play(uint64_t owner, const std::string& sourceName, AudioClipPtr clip, const VoiceSettings& settings);
  // Once per frame on the game thread with the frame's real seconds.
  void Tick(double seconds);

 private:
  AudioMixer m_mixer;                        // declared first: the backend's thread uses it until it closes
  std::unique_ptr<AudioBackend> m_backend;
};

}  // namespace engine
