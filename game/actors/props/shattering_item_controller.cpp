/*
 * Adds breaking apart and a sound to the base hit, using the piece constants and sound list stored
 * at construction.
 */
#include "game/actors/props/shattering_item_controller.h"

#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

bool ShatteringItemController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                              BulletController* bullet, float damageMultiplier) {
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  // Without a bullet or its definition the force is 0; the pieces still come loose, with just the
  // sideways push and the spin.
  const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
  Shatter(*aimedTarget->Target, direction, force, m_pieces);
  PlayRandomSound(m_sound);
  return true;
}

}  // namespace Corvane::Dueling
