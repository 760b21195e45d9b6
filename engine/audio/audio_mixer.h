#pragma once
// Our mixer: a fixed-size set of voices, each one clip playing from a position. Output sample =
// clamp(sum over voices of clip sample x source volume x voice scale x listener volume) in [-1, 1], mono clips
// copied to every output channel; clips at another rate or pitch are resampled linearly.
//
// Threads: the game thread starts, stops and changes voices; the audio thread (or the null backend, on the
// game thread) calls Mix/Advance. One mutex guards the voice table; every operation holds it briefly.
// The audio thread never allocates or frees: a voice that ends is only marked, and the game thread's
// CollectFinished (or the next Start) drops it, so the last reference to a clip is never released in the
// audio callback.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;  // 0: no voice; ids are never reused, even across mixers

struct VoiceSettings {
  float volume = 1.0f;  // the source's volume, 0..1
  float scale = 1.0f;   // a one-shot's volume scale, 0..1
  float pitch = 1.0f;   // playback speed factor, 0..3
  bool loop = false;
  bool mute = false;
  bool oneShot = false;
  double startTime = 0.0;  // s into the clip
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;

  explicit AudioMixer(int outputRate = 48000);

  int outputRate() const;
  void SetOutputRate(int rate);  // set by the backend before it starts mixing

  // Starts `clip` for `owner` (any tag, usually a source's object id). When every voice is busy the oldest
  // voice that does not loop is replaced; when all of them loop nothing starts and 0 comes back.
  VoiceId Start(uint64_t owner, AudioClipPtr clip, const VoiceSettings& settings);
  void Stop(VoiceId voice);
  void StopOwner(uint64_t owner);

  // Per-source settings, applied to all the owner's voices.
  void SetOwnerVolume(uint64_t owner, float volume);
  void SetOwnerMute(uint64_t owner, bool mute);
  void SetOwnerPitch(uint64_t owner, float pitch);
  void SetOwnerPaused(uint64_t owner, bool paused);
  bool OwnerSounding(uint64_t owner) const;  // some voice of the owner is live and not paused

  void SetLoop(VoiceId voice, bool loop);
  void SetTime(VoiceId voice, double seconds);
  bool IsLive(VoiceId voice) const;       // started, not stopped, not run off its end
  double TimeOf(VoiceId voice) const;     // s into the clip; -1 when not live

  size_t LiveVoiceCount() const;

  // Writes `frames` interleaved frames of `channels` (1 or 2) samples and advances the voices. While the
  // listener is paused: silence, and nothing advances.
  void Mix(float* out, int frames, int channels);
  // As Mix without producing samples (the headless path).
  void Advance(int frames);
  // Drops voices that ended; call from the game thread.
  void CollectFinished();

 private:
  struct Voice {
    VoiceId id = 0;
    uint64_t owner = 0;
    AudioClipPtr clip;
    double position = 0.0;  // clip frames
    VoiceSettings settings;
    bool paused = false;
    bool finished = false;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Render(float* out, int frames, int channels);
  void RenderVoice(Voice& v, float* out, int frames, int channels, float listenerVolume) const;
  double StepOf(const Voice& v) const;
  static void Move(Voice& v, double frames);
  // Applies `change` to every voice of `owner`, under the lock the mixing thread takes.
  template <class F>
  void ForEachVoiceOf(uint64_t owner, F&& change) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
      if (v.owner == owner) change(v);
  }

  mutable std::mutex m_mutex;
  int m_outputRate;
  std::vector<Voice> m_voices;  // capacity reserved for kMaxVoices: never reallocates while mixing
};

}  // namespace engine
