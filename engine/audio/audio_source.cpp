/*
 * Keeps a source's settings and passes them on to the mixer's voices. All voices of a source share
 * one owner tag, which volume, pitch, mute, pause and stop act on; the main clip's voice id is
 * kept besides, for what must not touch one-shots, such as loop, time and a restart. Settings are
 * stored even with no sound service running and are handed over when a voice starts. Play and
 * PlayOneShot are what bring the service up.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_frame_system.h"
#include "engine/audio/clip_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

float Clamp(float v, float lo, float hi, float ifNan) { return std::isnan(v) ? ifNan : std::clamp(v, lo, hi); }

// Only starting a sound brings the service up; everything else has nothing to do without one.
AudioMixer* LiveMixer() {
  AudioSystem* system = Audio::SystemIfAny();
  return system ? &system->mixer() : nullptr;
}

}  // namespace

AudioSource::~AudioSource() {
  // Normally OnDisable already stopped everything; this covers a source torn down without it.
  if (AudioMixer* mixer = LiveMixer()) mixer->StopOwner(OwnerTag());
}

// Index in the high half, generation in the low half: index 3 with generation 2 gives 0x300000002.
// An object that reuses an index under a new generation therefore does not control the old one's
// voices.
uint64_t AudioSource::OwnerTag() const {
  ObjectId id = Id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Volume and scale stay separate because the mixer multiplies them: a one-shot at scale 0.4 on a
// source at 0.5 plays at 0.2, and raising the source to 1 later brings it to 0.4. One-shots never
// loop, or nothing would end them but a stop.
VoiceSettings AudioSource::Settings(float scale, bool oneShot, double startTime) const {
  VoiceSettings s;
  s.volume = m_volume;
  s.scale = scale;
  s.pitch = m_pitch;
  s.loop = oneShot ? false : m_loop;
  s.mute = m_mute;
  s.oneShot = oneShot;
  s.startTime = startTime;
  return s;
}

bool AudioSource::Playable(const char* operation) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on '") + gameObject().name() + "' is disabled or inactive; " + operation +
               " ignored");
  return false;
}

// Setting the same clip again returns early, so playback is not cut. The stored start time
// belonged to the old clip and is dropped with it.
void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == m_clip) return;
  if (AudioMixer* mixer = LiveMixer(); mixer && m_voice) mixer->Stop(m_voice);
  m_voice = 0;
  m_clip = std::move(clip);
  m_startTime = 0.0f;
}

void AudioSource::SetVolume(float value) {
  m_volume = Clamp(value, 0.0f, 1.0f, 0.0f);
  if (AudioMixer* mixer = LiveMixer()) mixer->SetOwnerVolume(OwnerTag(), m_volume);
}

void AudioSource::SetPitch(float value) {
  m_pitch = Clamp(value, 0.0f, 3.0f, 1.0f);
  if (AudioMixer* mixer = LiveMixer()) mixer->SetOwnerPitch(OwnerTag(), m_pitch);
}

// Goes by voice id rather than owner, so one-shots are not turned into loops.
void AudioSource::SetLoop(bool value) {
  m_loop = value;
  if (AudioMixer* mixer = LiveMixer(); mixer && m_voice) mixer->SetLoop(m_voice, value);
}

void AudioSource::SetMute(bool value) {
  m_mute = value;
  if (AudioMixer* mixer = LiveMixer()) mixer->SetOwnerMute(OwnerTag(), value);
}

// The mixer answers -1 once the voice has ended; the stored start time is then the answer, as when
// nothing was played.
float AudioSource::time() const {
  if (AudioMixer* mixer = LiveMixer(); mixer && m_voice) {
    double t = mixer->TimeOf(m_voice);
    if (t >= 0.0) return static_cast<float>(t);
  }
  return m_startTime;
}

// A live voice, paused or not, is moved directly; otherwise the time waits for the next Play.
// Without a clip the length is 0, so the time becomes 0.
void AudioSource::SetTime(float seconds) {
  float length = m_clip ? m_clip->length() : 0.0f;
  float t = Clamp(seconds, 0.0f, length, 0.0f);
  AudioMixer* mixer = LiveMixer();
  if (mixer && m_voice && mixer->IsLive(m_voice)) mixer->SetTime(m_voice, t);
  else m_startTime = t;
}

bool AudioSource::isPlaying() const {
  AudioMixer* mixer = LiveMixer();
  return mixer && mixer->OwnerSounding(OwnerTag());
}

// When paused, everything resumes, and that is all if the main voice is still live. If only
// one-shots were held, they resume and the main clip starts as well. Calling it during playback
// restarts the clip.
void AudioSource::Play() {
  if (!m_clip || !Playable("Play")) return;
  AudioSystem& system = Audio::System();
  if (m_paused) {
    UnPause();
    if (m_voice && system.mixer().IsLive(m_voice)) return;
  }
  // Stops by voice id, since stopping by owner would cut the one-shots too.
  if (m_voice) system.mixer().Stop(m_voice);
  m_voice = system.Play(OwnerTag(), gameObject().name(), m_clip, Settings(1.0f, false, m_startTime));
  // The start time serves one Play only; the next begins at 0 unless SetTime is called again.
  m_startTime = 0.0f;
}

// Clears the paused flag so the next Play starts anew instead of trying to resume. A start time
// set earlier is kept.
void AudioSource::Stop() {
  if (AudioMixer* mixer = LiveMixer()) mixer->StopOwner(OwnerTag());
  m_voice = 0;
  m_paused = false;
}

void AudioSource::Pause() {
  m_paused = true;
  if (AudioMixer* mixer = LiveMixer()) mixer->SetOwnerPaused(OwnerTag(), true);
}

void AudioSource::UnPause() {
  m_paused = false;
  if (AudioMixer* mixer = LiveMixer()) mixer->SetOwnerPaused(OwnerTag(), false);
}

// The voice id is not kept, so a one-shot can later be reached only through the owner tag,
// together with the rest.
void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) {
    Log::Error("PlayOneShot on '" + gameObject().name() + "' was called without a clip");
    return;
  }
  if (!Playable("PlayOneShot")) return;
  Audio::System().Play(OwnerTag(), gameObject().name(), std::move(clip),
                       Settings(Clamp(volumeScale, 0.0f, 1.0f, 0.0f), true, 0.0));
}

// The frame system is put in the world before any Play, because its per-frame step is what moves
// the backend on. A re-enabled source with playOnAwake starts its clip again, as OnDisable stopped
// it.
void AudioSource::OnEnable() {
  AudioFrameSystem::In(world());
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

namespace {

// Content out of range is an error, not clamped: a volume of 1.5 is refused here, while
// SetVolume(1.5f) stores 1. The condition is written as a negated range test so that not-a-number
// fails too.
engine::Converter<float> InRange(float lo, float hi) {
  return [lo, hi](const engine::Json& j, float& out, std::string& error) {
    if (!j.is_number() || !(j.get<double>() >= lo && j.get<double>() <= hi)) {
      error = fmt::format("expected a number from {} to {}, found {}", lo, hi, j.dump());
      return false;
    }
    out = j.get<float>();
    return true;
  };
}

}  // namespace

// Loaded values go through the public setters, so they follow the same rules as changes made from
// code.
ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource", [](engine::TypeBuilder<engine::AudioSource>& t) {
  auto setVolume = [](engine::AudioSource& s, float v) { s.SetVolume(v); };
  auto setPitch = [](engine::AudioSource& s, float v) { s.SetPitch(v); };
  t.Setter("clip", [](engine::AudioSource& s, engine::AudioClipPtr clip) { s.SetClip(std::move(clip)); })
      .Setter<decltype(setVolume), float>("volume", setVolume, InRange(0.0f, 1.0f))
      .Setter<decltype(setPitch), float>("pitch", setPitch, InRange(0.0f, 3.0f))
      .Setter("loop", [](engine::AudioSource& s, bool v) { s.SetLoop(v); })
      .Setter("mute", [](engine::AudioSource& s, bool v) { s.SetMute(v); })
      .Setter("playOnAwake", [](engine::AudioSource& s, bool v) { s.SetPlayOnAwake(v); });
});
