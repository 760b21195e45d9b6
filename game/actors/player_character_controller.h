#pragma once
// The player's gunslinger: its damage grows with the bought upgrades, it earns coins, and hits and death are
// felt as haptic pulses.
#include "game/actors/character_controller.h"

namespace Corvane::Dueling {

class PlayerCharacterController : public CharacterController {
 public:
  bool DecreaseHealth(float amount, bool announce) override;
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
  // Positive values go to the stored wallet and raise "MoneyEarnedEvent"; others do nothing.
  void IncrementWealth(int value) override;
  // 1 + 0.01 x the damage upgrade level.
  float GetWeaponDamageMultiplier() const override;

 protected:
  bool IsPlayer() const override;
};

}  // namespace Corvane::Dueling
