#include "game/actors/props/cutout_guy_controller.h"

#include "engine/content/type_registry.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

bool CutoutGuyController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                   BulletController* bullet, float damageMultiplier) {
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
  Shatter(*aimedTarget->Target, direction, force, {0.5f, 0.3f, 0.2f, 20.0f});
  PlayRandomSound(&Controlling::Core::AudioRegistry::CutoutGuyHit);
  return true;
}

}  // namespace Corvane::Dueling

DUEL_REGISTER_COMPONENT(Corvane::Dueling::CutoutGuyController, "CutoutGuyController",
                        [](engine::TypeBuilder<Corvane::Dueling::CutoutGuyController>& t) {
                          t.Base<Corvane::Dueling::ItemController>();
                        });
