#pragma once
// Sound through an SDL audio device: SDL's audio thread calls back for float stereo frames and the mixer fills
// them under its own lock. SDL stays inside the .cpp.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the default device and starts it; nullptr with `error` set when there is no usable device.
  static std::unique_ptr<SdlAudioBackend> Open(AudioMixer& mixer, std::string& error);
  ~SdlAudioBackend() override;  // closes the device; the callback has stopped when this returns

  const char* Name() const override { return "sdl"; }
  bool IsDevice() const override { return true; }
  const std::string& driver() const { return m_driver; }
  int rate() const { return m_rate; }
  int channels() const { return m_channels; }

 private:
  SdlAudioBackend(AudioMixer& mixer) : m_mixer(mixer) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  AudioMixer& m_mixer;
  unsigned m_device = 0;
  std::string m_driver;
  int m_rate = 0;
  int m_channels = 0;
};

}  // namespace engine
