#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_description.h"
#include "engine/core/log.h"

namespace engine {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA writes every failed lookup of a sound card straight to stderr ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'", eight lines on a machine without one) while SDL tries its drivers; SDL then reports the
// outcome itself, which the caller logs once. The library's own lines become debug lines. The handler is set
// through the library SDL itself loads, found at run time, so the engine does not link ALSA.
void AlsaLine(const char* file, int line, const char* function, int err, const char* format, ...) {
  if (!Log::DebugEnabled()) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::Debug(std::string("Audio: ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " " +
             (function ? function : "?") + ": " + text + (err ? " (" + std::to_string(err) + ")" : ""));
}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA here: SDL will not use it either
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaLine);
  // Left loaded: SDL opens the same library and the handler must outlive its use.
}
#else
void QuietAlsa() {}
#endif

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioMixer& mixer, std::string& error) {
  if (!StartDriver(error)) return nullptr;
  return OpenDevice(mixer, error);
}

bool SdlAudioBackend::StartDriver(std::string& error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenDevice(AudioMixer& mixer, std::string& error) {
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
    // The subsystem stays up until the process ends: shutting it down here (as the backend going away would)
    // waits out its hot-plug thread's first sleep (about 100 ms) on the start path, and a short run's exit waits
    // for that.
    backend->m_quitDriver = false;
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
  if (m_quitDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::DriverStarted() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

void SdlAudioBackend::StopDriver() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const int channels = backend->m_channels > 0 ? backend->m_channels : 2;
  const int frames = bytes / static_cast<int>(sizeof(float) * channels);
  backend->m_mixer.Mix(reinterpret_cast<float*>(stream), frames, channels);
}

}  // namespace engine
