#include "game/actors/damage_rule.h"

#include <cmath>

#include "game/actors/actor_controller.h"
#include "game/actors/actor_definition.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"

namespace Corvane::Dueling {

float DamageRule::GetDamageCoefficient(float proximity) {
  return 1.0f - std::pow(proximity, PROXIMITY_EXPONENT);
}

int DamageRule::GetDamage(const BulletDefinition* bulletDefinition, const ShotAimingData* aimingData) {
  if (!aimingData || !bulletDefinition) return 0;
  ShotTarget* target = aimingData->Target.Get();
  if (!target || !target->Definition) return 0;
  ActorController* owner = target->Owner.Get();
  // Content refuses an armour factor at or below 0; a kind made in code without one is taken as unarmoured
  // rather than dividing by zero.
  float armor = 1.0f;
  if (owner && owner->Definition && owner->Definition->ArmorFactor > 0.0f) armor = owner->Definition->ArmorFactor;
  const ShotTargetDefinition& zone = *target->Definition;
  float multiplier = zone.MinDamageMultiplier + (zone.MaxDamageMultiplier - zone.MinDamageMultiplier) *
                                                    GetDamageCoefficient(aimingData->DistanceToPerfect);
  return static_cast<int>(std::ceil(multiplier * bulletDefinition->BaseDamage / armor));
}

}  // namespace Corvane::Dueling
