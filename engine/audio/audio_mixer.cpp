/*
 * Keeps the voice table and turns it into output samples. Calls from the game thread edit voices
 * under the mutex, while Mix and Advance both go through Render to RenderVoice, which adds samples
 * or only moves the position. A voice's position counts in the clip's own frames, so clip rate and
 * pitch matter only in the step per output frame. A voice that runs out is marked finished and
 * keeps its slot until Start, CollectFinished or a stop call erases it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_listener.h"

namespace engine {
namespace {

std::atomic<VoiceId> g_nextVoiceId{1};

// Not-a-number is tested first because std::clamp would pass it through, and one such gain would
// spoil the whole mixed sum.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float ClampPitch(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 3.0f); }

}  // namespace

// A rate of zero or less falls back to 48000, since StepOf divides by it. Reserving every slot
// here lets Start add voices without moving the table.
AudioMixer::AudioMixer(int outputRate) : m_outputRate(outputRate > 0 ? outputRate : 48000) {
  m_voices.reserve(kMaxVoices);
}

int AudioMixer::outputRate() const {
  std::lock_guard lock(m_mutex);
  return m_outputRate;
}

void AudioMixer::SetOutputRate(int rate) {
  std::lock_guard lock(m_mutex);
  if (rate > 0) m_outputRate = rate;
}

// Purges finished voices first, so a live voice is replaced only when 64 are really still going.
// Returns 0 for a null clip or when no slot can be had.
VoiceId AudioMixer::Start(uint64_t owner, AudioClipPtr clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  std::vector<AudioClipPtr> released;  // freed after the lock is let go
  std::lock_guard lock(m_mutex);
  for (Voice& v : m_voices)
    if (v.finished) released.push_back(std::move(v.clip));
  std::erase_if(m_voices, [](const Voice& v) { return v.finished; });
  Voice* slot = nullptr;
  if (m_voices.size() < static_cast<size_t>(kMaxVoices)) {
    slot = &m_voices.emplace_back();
  } else {
    // Ids only grow, so the lowest id among the voices that do not loop is the oldest one.
    for (Voice& v : m_voices)
      if (!v.settings.loop && (!slot || v.id < slot->id)) slot = &v;
    if (!slot) return 0;
    // The old clip is moved out before the slot is reset; otherwise the reset could free its
    // samples while the lock is held.
    released.push_back(std::move(slot->clip));
    *slot = Voice{};
  }
  slot->id = g_nextVoiceId.fetch_add(1);
  slot->owner = owner;
  slot->settings = settings;
  slot->settings.volume = Clamp01(settings.volume);
  slot->settings.scale = Clamp01(settings.scale);
  slot->settings.pitch = ClampPitch(settings.pitch);
  // Reads the clip's length before the clip is moved into the slot below. A start that is not
  // finite becomes 0, and others are held within the clip: 0.5 s at 24000 Hz gives position 12000.
  double start = std::isfinite(settings.startTime) ? std::clamp(settings.startTime, 0.0, double(clip->length())) : 0.0;
  slot->position = start * clip->frequency();
  slot->clip = std::move(clip);
  return slot->id;
}

// The clip reference is declared before the lock, so it is destroyed after the unlock and a long
// free does not block the mixing thread. An unknown id does nothing.
void AudioMixer::Stop(VoiceId voice) {
  AudioClipPtr released;
  std::lock_guard lock(m_mutex);
  auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
  if (it == m_voices.end()) return;
  released = std::move(it->clip);
  m_voices.erase(it);
}

void AudioMixer::StopOwner(uint64_t owner) {
  std::vector<AudioClipPtr> released;
  std::lock_guard lock(m_mutex);
  for (Voice& v : m_voices)
    if (v.owner == owner) released.push_back(std::move(v.clip));
  std::erase_if(m_voices, [&](const Voice& v) { return v.owner == owner; });
}

// Replaces only the source volume; each voice keeps its own scale, so a one-shot stays in
// proportion.
void AudioMixer::SetOwnerVolume(uint64_t owner, float volume) {
  ForEachVoiceOf(owner, [v = Clamp01(volume)](Voice& voice) { voice.settings.volume = v; });
}

void AudioMixer::SetOwnerMute(uint64_t owner, bool mute) {
  ForEachVoiceOf(owner, [mute](Voice& voice) { voice.settings.mute = mute; });
}

void AudioMixer::SetOwnerPitch(uint64_t owner, float pitch) {
  ForEachVoiceOf(owner, [p = ClampPitch(pitch)](Voice& voice) { voice.settings.pitch = p; });
}

void AudioMixer::SetOwnerPaused(uint64_t owner, bool paused) {
  ForEachVoiceOf(owner, [paused](Voice& voice) { voice.paused = paused; });
}

// Muted or zero-volume voices still count, and so do voices held by the listener's pause.
bool AudioMixer::OwnerSounding(uint64_t owner) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_voices.begin(), m_voices.end(),
                     [&](const Voice& v) { return v.owner == owner && !v.finished && !v.paused; });
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(m_mutex);
  if (Voice* v = Find(voice)) v->settings.loop = loop;
}

// Seconds are clip time, whatever the pitch. An ended voice is not revived, because Find skips
// finished ones.
void AudioMixer::SetTime(VoiceId voice, double seconds) {
  std::lock_guard lock(m_mutex);
  Voice* v = Find(voice);
  if (!v || !std::isfinite(seconds)) return;
  v->position = std::clamp(seconds, 0.0, double(v->clip->length())) * v->clip->frequency();
}

bool AudioMixer::IsLive(VoiceId voice) const {
  std::lock_guard lock(m_mutex);
  return Find(voice) != nullptr;
}

double AudioMixer::TimeOf(VoiceId voice) const {
  std::lock_guard lock(m_mutex);
  const Voice* v = Find(voice);
  return v ? v->position / v->clip->frequency() : -1.0;
}

size_t AudioMixer::LiveVoiceCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<size_t>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.finished; }));
}

// The buffer is cleared before anything else, so a paused listener leaves silence. Clamping waits
// until all voices are summed: 0.8 + 0.7 = 1.5 goes out as 1.0.
void AudioMixer::Mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  std::lock_guard lock(m_mutex);
  Render(out, frames, channels);
  for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The null buffer sends each voice down the Move path in RenderVoice, so time passes without
// reading samples.
void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(m_mutex);
  Render(nullptr, frames, 1);
}

void AudioMixer::CollectFinished() {
  std::vector<AudioClipPtr> released;
  std::lock_guard lock(m_mutex);
  for (Voice& v : m_voices)
    if (v.finished) released.push_back(std::move(v.clip));
  std::erase_if(m_voices, [](const Voice& v) { return v.finished; });
}

// The caller must hold the mutex and drop the pointer before releasing it, since erasing voices
// shifts the table.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (Voice& v : m_voices)
    if (v.id == id && !v.finished) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Render(float* out, int frames, int channels) {
  if (AudioListener::pause()) return;
  // Read once per block, so all voices in it share the same listener volume.
  const float listenerVolume = AudioListener::volume();
  for (Voice& v : m_voices)
    if (!v.finished && !v.paused) RenderVoice(v, out, frames, channels, listenerVolume);
}

// Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output at pitch 1 steps 0.5, at
// pitch 3 it steps 1.5. Pitch 0 holds the position.
double AudioMixer::StepOf(const Voice& v) const {
  return static_cast<double>(v.clip->frequency()) / m_outputRate * v.settings.pitch;
}

// Here `frames` are clip frames, already multiplied by the step. A looping clip of 1000 frames at
// 990 moved by 25 lands on 15; without loop it is finished. An empty clip finishes even when
// looping, which also avoids fmod by zero.
void AudioMixer::Move(Voice& v, double frames) {
  const double n = static_cast<double>(v.clip->samples());
  v.position += frames;
  if (v.position < n) return;
  if (v.settings.loop && n > 0) v.position = std::fmod(v.position, n);
  else v.finished = true;
}

void AudioMixer::RenderVoice(Voice& v, float* out, int frames, int channels, float listenerVolume) const {
  const double step = StepOf(v);
  const float gain = v.settings.mute ? 0.0f : v.settings.volume * v.settings.scale * listenerVolume;
  // Silent voices still keep time, by the clip's length alone: their samples are not rendered for it.
  if (!out || gain == 0.0f) {
    Move(v, step * frames);
    return;
  }
  const std::vector<float>& data = v.clip->data();
  const size_t n = data.size();
  if (n == 0) {
    Move(v, step * frames);
    return;
  }
  const bool loop = v.settings.loop;
  double pos = v.position;
  for (int f = 0; f < frames; ++f) {
    // Checked before each read, so a voice starting at the very end never indexes past the data.
    // fmod rather than one subtraction copes with a step longer than a very short loop.
    if (pos >= static_cast<double>(n)) {
      if (!loop) break;
      pos = std::fmod(pos, static_cast<double>(n));
    }
    const size_t i = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    const float s0 = data[i];
    // The last sample blends into the first when looping, which keeps the seam smooth, and into
    // silence otherwise.
    const float s1 = i + 1 < n ? data[i + 1] : (loop ? data[0] : 0.0f);
    const float s = (s0 + (s1 - s0) * frac) * gain;
    float* frame = out + static_cast<size_t>(f) * channels;
    for (int c = 0; c < channels; ++c) frame[c] += s;
    pos += step;
  }
  // The loop can leave the position at or past the end, so it is wrapped or the voice marked here,
  // in agreement with Move.
  v.position = pos;
  if (pos >= static_cast<double>(n)) {
    if (loop) v.position = std::fmod(pos, static_cast<double>(n));
    else v.finished = true;
  }
}

}  // namespace engine
