#include "game/actors/props/bottle_controller.h"

#include "engine/content/type_registry.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

bool BottleController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                   BulletController* bullet, float damageMultiplier) {
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
  Shatter(*aimedTarget->Target, direction, force, {1.0f, 0.2f, 0.5f, 14.0f});
  PlayRandomSound(&Controlling::Core::AudioRegistry::GlassBreak);
  return true;
}

}  // namespace Corvane::Dueling

DUEL_REGISTER_COMPONENT(Corvane::Dueling::BottleController, "BottleController",
                        [](engine::TypeBuilder<Corvane::Dueling::BottleController>& t) {
                          t.Base<Corvane::Dueling::ItemController>();
                        });
