#pragma once
// Plays the game's sounds over small pools of channels: music, game effects and interface effects. Each pool
// is used in turn, so successive effects land on successive channels and several sound at once; a one-shot
// also overlaps whatever its channel already plays. Channels are child objects of the manager ("Music Channel
// 1", "Game SFX Channel 1".., "Ui SFX Channel 1"..) made once at creation; playing creates nothing.
//
// A pool with no channel plays nothing (a warning per request); an empty variant list plays nothing (a warning):
// either would otherwise index past the end of an array that content left empty.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/feedback/audio_clip_data.h"
#include "game/shell/manager.h"

namespace Corvane::Controlling::Core {

class AudioManager : public Manager<AudioManager> {
 public:
  int MusicChannelCount = 1;
  int GameSfxChannelCount = 5;
  int UiSfxChannelCount = 2;
  engine::AudioClipPtr UIButtonClickSfx;  // played by nothing

  // On the next music channel: the clip, looping, at a volume from the data's range. With one music channel
  // each call replaces the music playing.
  void PlayMusic(const AudioClipData& data);
  void PlayMusicRandom(const std::vector<AudioClipData>& dataArray);
  // The clip once on the next channel of the pool, at a volume scale from the data's range.
  void PlayGameSfxOneShot(const AudioClipData& data);
  void PlayGameSfxOneShotRandom(const std::vector<AudioClipData>& dataArray);
  void PlayUiSfxOneShot(const AudioClipData& data);
  void PlayUiSfxOneShotRandom(const std::vector<AudioClipData>& dataArray);

  // Global volume, clamped to 0..1, applied to the listener and stored as the player's volume option.
  // Not-a-number counts as 0: it passes any clamp and would be stored and read back at every start.
  void SetVolume(float value);
  // Pauses or resumes all sound through the listener.
  void SetPause(bool value);

  // The channels, for inspection.
  const std::vector<engine::Ref<engine::AudioSource>>& MusicChannels() const { return _musicChannels; }
  const std::vector<engine::Ref<engine::AudioSource>>& GameSfxChannels() const { return _gameSfxChannels; }
  const std::vector<engine::Ref<engine::AudioSource>>& UiSfxChannels() const { return _uiSfxChannels; }

 protected:
  void OnManagerAwake() override;

 private:
  using Pool = std::vector<engine::Ref<engine::AudioSource>>;

  void CreateChannels(Pool& pool, int& idleIndex, int count, const std::string& namePrefix);
  // The pool's channel at idleIndex, then advances idleIndex cyclically; nullptr (with a warning) when the pool
  // has none or the channel is gone.
  engine::AudioSource* TakeChannel(Pool& pool, int& idleIndex, const char* poolName);
  void PlayOneShotOn(Pool& pool, int& idleIndex, const char* poolName, const AudioClipData& data);
  static const AudioClipData* PickVariant(const std::vector<AudioClipData>& dataArray, const char* operation);

  Pool _musicChannels;
  Pool _gameSfxChannels;
  Pool _uiSfxChannels;
  int _idleMusicChannelIndex = 0;
  int _idleGameSfxChannelIndex = 0;
  int _idleUiSfxChannelIndex = 0;
};

}  // namespace Corvane::Controlling::Core
