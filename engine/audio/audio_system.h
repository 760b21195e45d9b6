#pragma once
// The process-wide sound service: one mixer and the backend it plays through. Sources reach it through
// `Audio::System()`. Made once at start by the runner (`Audio::InitBackend`); a process that never calls that
// (a unit test) gets the null backend on first use.
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class NullAudioBackend;

class AudioSystem {
 public:
  // Null backend when `headless`; otherwise the SDL device, or the null backend and one warning line when no
  // device can be opened. SDL's audio driver starts on the calling thread, which must be the one that starts
  // SDL's other subsystems (video); the device opens on a worker thread (finding out that there is none can take a
  // tenth of a second); until the game thread sees it settled, voices wait in the mixer and no backend hears
  // of them. It settles at the first Tick after the open ends, or when the backend is asked for.
  explicit AudioSystem(bool headless);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return m_mixer; }
  AudioBackend& backend();  // waits for the device to be opened or given up
  NullAudioBackend* nullBackend();  // nullptr when a device plays

  // Starts a voice and tells the backend; `sourceName` is for the record only.
  VoiceId Play(uint64_t owner, const std::string& sourceName, AudioClipPtr clip, const VoiceSettings& settings);
  // Once per frame on the game thread with the frame's real seconds.
  void Tick(double seconds);

 private:
  struct Opened {
    std::unique_ptr<AudioBackend> device;  // nullptr when none could be opened
    std::string error;
  };
  // Installs the opened device, or the null backend with its warning; game thread only.
  void Settle();

  AudioMixer m_mixer;                        // declared first: the backend's thread uses it until it closes
  std::unique_ptr<AudioBackend> m_backend;   // nullptr while the device is still opening
  std::future<Opened> m_opening;             // valid while the device is still opening
};

}  // namespace engine
