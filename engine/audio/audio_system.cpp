#include "engine/audio/audio_system.h"

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem::AudioSystem(bool headless) : m_mixer(ClipDescription::kDefaultSampleRate) {
  if (!headless) {
    ClipCache::Instance().WarmUp();  // sounds render beside the start instead of at their first play
    std::string error;
    if (auto device = SdlAudioBackend::Open(m_mixer, error)) {
      Log::Message(fmt::format("Audio: {} device, {} Hz, {} channels", device->driver(), device->rate(),
                               device->channels()));
      m_backend = std::move(device);
      return;
    }
    Log::Warning(fmt::format("Audio: no audio device ({}); playing silently", error.empty() ? "unknown error" : error));
  }
  m_backend = std::make_unique<NullAudioBackend>(m_mixer);
}

AudioSystem::~AudioSystem() { m_backend.reset(); }

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(m_backend.get()); }

VoiceId AudioSystem::Play(uint64_t owner, const std::string& sourceName, AudioClipPtr clip,
                          const VoiceSettings& settings) {
  if (!clip) return 0;
  clip->data();  // a clip not rendered yet renders here, not in the device's callback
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
  if (id != 0) m_backend->OnPlay(record);
  return id;
}

void AudioSystem::Tick(double seconds) {
  m_mixer.CollectFinished();
  m_backend->Advance(seconds);
}

}  // namespace engine
