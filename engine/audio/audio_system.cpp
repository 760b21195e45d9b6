#include "engine/audio/audio_system.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// The browser build has one thread and no thread can be started: there the open runs on the game thread at
// the first frame (the browser's audio context opens at once anyway, suspended until the first touch).
#ifdef __EMSCRIPTEN__
constexpr std::launch kOpenBeside = std::launch::deferred;
#else
constexpr std::launch kOpenBeside = std::launch::async;
#endif
}  // namespace

AudioSystem::AudioSystem(bool headless) : m_mixer(ClipDescription::kDefaultSampleRate) {
  if (headless) {
    m_backend = std::make_unique<NullAudioBackend>(m_mixer);
    return;
  }
  ClipCache::Instance().WarmUp();  // sounds render beside the start instead of at their first play
#ifdef __EMSCRIPTEN__
  m_opening = std::async(kOpenBeside, [this] {
    Opened opened;
    opened.device = SdlAudioBackend::Open(m_mixer, opened.error);
    return opened;
  });
#else
  // The driver starts here, on the thread that starts SDL's other subsystems; the device opens beside.
  std::string driverError;
  const bool started = SdlAudioBackend::StartDriver(driverError);
  m_opening = std::async(kOpenBeside, [this, started, driverError] {
    Opened opened;
    if (started) opened.device = SdlAudioBackend::OpenDevice(m_mixer, opened.error);
    else opened.error = driverError;
    return opened;
  });
#endif
}

AudioSystem::~AudioSystem() {
  if (m_opening.valid()) Settle();  // the open uses the mixer; its line is logged even in a short run
  m_backend.reset();
}

void AudioSystem::Settle() {
  Opened opened = m_opening.get();
  if (auto* device = dynamic_cast<SdlAudioBackend*>(opened.device.get())) {
    Log::Message(fmt::format("Audio: {} device, {} Hz, {} channels", device->driver(), device->rate(),
                             device->channels()));
    m_backend = std::move(opened.device);
    return;
  }
  Log::Warning(fmt::format("Audio: no audio device ({}); playing silently",
                           opened.error.empty() ? "unknown error" : opened.error));
  m_backend = std::make_unique<NullAudioBackend>(m_mixer);
}

AudioBackend& AudioSystem::backend() {
  if (!m_backend) Settle();
  return *m_backend;
}

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(&backend()); }

VoiceId AudioSystem::Play(uint64_t owner, const std::string& sourceName, AudioClipPtr clip,
                          const VoiceSettings& settings) {
  if (!clip) return 0;
  // A clip not rendered yet renders here, not in a device's callback. A silent backend mixes on this thread
  // when it mixes at all (capture), so there the samples wait until something reads them: a headless run
  // never renders a sound it does not listen to.
  if (!m_backend || m_backend->IsDevice()) clip->data();
  PlayRecord record;
  record.clip = clip->name();
  record.source = sourceName;
  record.volume = settings.volume * settings.scale;
  record.listenerVolume = AudioListener::volume();
  record.oneShot = settings.oneShot;
  record.loop = settings.loop;
  record.time = Time::GameTimeD();
  record.frame = Time::FrameCount();
  VoiceId id = m_mixer.Start(owner, std::move(clip), settings);
  if (id != 0 && m_backend) m_backend->OnPlay(record);
  return id;
}

void AudioSystem::Tick(double seconds) {
  m_mixer.CollectFinished();
  // A deferred open (one thread) is due at once; a threaded one once it has ended.
  if (!m_backend && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) Settle();
  if (m_backend) m_backend->Advance(seconds);
}

}  // namespace engine
