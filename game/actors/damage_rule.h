#pragma once
// The one damage rule of a shot: marking (aiming) and applying (the shootout) both compute damage here, so the
// damage a shot promises is exactly the damage it deals. DuelingGame exposes the same two operations as its
// static GetDamageCoefficient and GetDamage.
namespace Corvane::Dueling {

class BulletDefinition;
class ShotAimingData;

struct DamageRule {
  static constexpr float PROXIMITY_EXPONENT = 0.33333334f;  // single precision, as the aim curve is tuned

  // 1 - proximity^(1/3): 1 for a perfect aim, 0 at the edge of the hit window.
  static float GetDamageCoefficient(float proximity);
  // ceil((min + (max - min) x coefficient) x BaseDamage / ArmorFactor) of the aimed zone and its owner; 0 when
  // the record, its zone, the zone's definition or owner, or the bullet is missing.
  static int GetDamage(const BulletDefinition* bulletDefinition, const ShotAimingData* aimingData);
};

}  // namespace Corvane::Dueling
