#pragma once
// A gang member: its full health grows with the level and the player's kills, a bar above its head shows the
// damage aiming has marked, and it dies with a sound, counts as a kill, may raise an announcement and reacts
// with its body when hit.
#include <functional>
#include <string>

#include "game/actors/character_controller.h"

namespace Corvane::Dueling {

class HealthbarCanvasController;

class EnemyCharacterController : public CharacterController {
 public:
  engine::Ref<HealthbarCanvasController> HealthBar;  // may be none

  // floor(max(1, (MaxHealth x L + max(K x 0.5, MaxHealth x 0.2)) x G)), read afresh every time: L the level's
  // enemy health multiplier, K the player's total kills, G the gang's health multiplier (1 without one).
  int FullHealth() const override;
  bool DecreaseHealth(float amount, bool announce) override;
  void Reset() override;
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;

  // Shows `value` (clamped to 0..1) of full health as marked, with the health that will remain as text.
  void SetDamageBar(float value);
  // The bar's text for a marked fraction: the health that remains, (1 - value) x FullHealth, without decimals; a
  // fraction of a point left counts as a whole one.
  static std::string RemainingHealthText(float value, int fullHealth);

  // L of FullHealth. Actors know no levels: the game manager connects its difficulty here when it wakes. Unset
  // (or cleared with an empty function) L is 1.
  static void SetLevelHealthMultiplierSource(std::function<float()> source);

 private:
  static inline std::function<float()> s_levelHealthMultiplier;
};

}  // namespace Corvane::Dueling
