#pragma once
// An item that breaks apart when hit: its pieces fly along the shot with the bullet's contact force and it plays
// its sound. The kinds differ only in those numbers and that sound, so each kind is this class given its data.
#include "game/actors/props/item_controller.h"
#include "game/feedback/audio_registry.h"

namespace Corvane::Dueling {

class ShatteringItemController : public ItemController {
 public:
  using SoundList = Controlling::Core::AudioRegistry::Variants Controlling::Core::AudioRegistry::*;

  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;

 protected:
  ShatteringItemController(ShatterConstants pieces, SoundList sound) : m_pieces(pieces), m_sound(sound) {}

 private:
  ShatterConstants m_pieces;
  SoundList m_sound;
};

}  // namespace Corvane::Dueling
