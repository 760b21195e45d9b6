#pragma once
// The game's named sounds, set in content. A slot is one clip or a list of variants of which a player picks
// one at random. Callers read a slot and hand it to the matching AudioManager operation; everything but
// Ambience plays on the game-effect channels, Ambience on the music channel.
#include <vector>

#include "game/feedback/audio_clip_data.h"
#include "game/shell/manager.h"

namespace Corvane::Controlling::Core {

class AudioRegistry : public Manager<AudioRegistry> {
 public:
  using Variants = std::vector<AudioClipData>;

  AudioClipData ButtonClick;            // played by nothing
  Variants RevolverTargetHit;           // a shot hits; the weapon picks the variant
  Variants RevolverTargetMissed;        // a shot misses; the weapon picks the variant
  Variants ShotgunTargetHit;            // played by nothing
  Variants ShotgunTargetMissed;         // played by nothing
  Variants LevelComplete;
  Variants LevelFailed;
  Variants GunDrawAnnouncement;         // the countdown's last step
  Variants GunDrawn;
  Variants GunHolstered;
  Variants MaleEnemyDeath;
  Variants FemaleEnemyDeath;
  Variants ScarecrowHit;                // a scarecrow-type enemy hit (dying or not), a target board hit
  Variants BirdDeath;
  Variants BirdSmashedOnGround;
  Variants PlayerDeath;
  Variants GlassBreak;                  // a bottle hit
  Variants TinCanHit;
  Variants TntExplosion;                // played by nothing
  Variants PowderKegExplosion;          // an explosive item hit
  Variants CutoutGuyHit;
  Variants RewardScreenReveal;
  Variants RewardClaimed;
  AudioClipData Ambience;               // the duel scene's first frame, on the music channel
};

}  // namespace Corvane::Controlling::Core
