#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_description.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioMixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer));
  SDL_AudioSpec want{};
  want.freq = ClipDescription::kDefaultSampleRate;  // clips default to this rate: no resampling
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~12 ms: short enough for a shot to feel immediate
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // Any rate the device prefers is fine: the mixer resamples every clip anyway. SDL converts format and
  // channel count, so the callback always sees float stereo.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    error = SDL_GetError();
    // The subsystem stays up until the process ends: shutting it down here waits out its hot-plug thread's
    // first sleep (about 100 ms) on the start path.
    return nullptr;
  }
  backend->m_device = device;
  backend->m_rate = have.freq;
  backend->m_channels = have.channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  backend->m_driver = driver ? driver : "?";
  mixer.SetOutputRate(have.freq);
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (m_device != 0) SDL_CloseAudioDevice(m_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const int channels = backend->m_channels > 0 ? backend->m_channels : 2;
  const int frames = bytes / static_cast<int>(sizeof(float) * channels);
  backend->m_mixer.Mix(reinterpret_cast<float*>(stream), frames, channels);
}

}  // namespace engine
