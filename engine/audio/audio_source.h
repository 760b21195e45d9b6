#pragma once
// A sound emitter on an object: one main clip (Play/Stop/Pause, optionally looping) plus any number of
// one-shots that overlap each other and the main clip (PlayOneShot). The source's volume, pitch and mute apply
// to all of them; each one-shot also carries its own volume scale. Disabling or destroying the source stops
// everything it plays.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return m_clip; }
  void SetClip(AudioClipPtr clip);  // a different clip stops the main clip (one-shots go on)
  float volume() const { return m_volume; }
  void SetVolume(float value);      // clamped to 0..1
  float pitch() const { return m_pitch; }
  void SetPitch(float value);       // playback speed, clamped to 0..3
  bool loop() const { return m_loop; }
  void SetLoop(bool value);
  bool mute() const { return m_mute; }
  void SetMute(bool value);         // silent but still advancing
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool value) { m_playOnAwake = value; }

  // Position of the main clip in seconds. Set while stopped, it is where the next Play starts.
  float time() const;
  void SetTime(float seconds);

  // Something of this source is sounding (the main clip or a one-shot), not paused.
  bool isPlaying() const;

  // Starts the main clip from the beginning (or from `time`), or resumes it when paused.
  void Play();
  // Stops the main clip and every one-shot.
  void Stop();
  // Holds everything sounding now where it is; Play or UnPause resumes.
  void Pause();
  void UnPause();
  // Plays `clip` once on top of whatever this source plays; volumeScale 0..1 multiplies the source volume.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t OwnerTag() const;
  bool Playable(const char* operation) const;
  VoiceSettings Settings(float scale, bool oneShot, double startTime) const;

  AudioClipPtr m_clip;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  bool m_playOnAwake = true;
  bool m_paused = false;
  float m_startTime = 0.0f;  // s; where the next Play of the main clip starts
  VoiceId m_voice = 0;       // the main clip's voice (0: none)
};

}  // namespace engine
