#pragma once
// Sound through an SDL audio device: SDL's audio thread calls back for float stereo frames and the mixer fills
// them under its own lock. SDL stays inside the .cpp.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Starts SDL's audio driver and opens the default device and starts it; nullptr with `error` set when there is
  // no usable device.
  static std::unique_ptr<SdlAudioBackend> Open(AudioMixer& mixer, std::string& error);
  // The two halves of Open. Starting the driver is quick and must not run beside SDL's start of another
  // subsystem (video), so it runs on the thread that starts those; opening the device can take a tenth of a
  // second (a machine without a sound card) and runs on any thread once the driver has started.
  static bool StartDriver(std::string& error);
  static std::unique_ptr<SdlAudioBackend> OpenDevice(AudioMixer& mixer, std::string& error);
  // Whether SDL's audio driver is up: a device that failed to open leaves it up, since taking it down waits out
  // its hot-plug thread's sleep (a tenth of a second). StopDriver ends such a start (waiting for that).
  static bool DriverStarted();
  static void StopDriver();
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
  bool m_quitDriver = true;  // the driver's start this backend took ends with it
  std::string m_driver;
  int m_rate = 0;
  int m_channels = 0;
};

}  // namespace engine
