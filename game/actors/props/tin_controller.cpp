/*
 * Knocks the whole can off its stand: the zone's own body, not a set of pieces, becomes dynamic
 * and gets a push and a spin. The base reset makes that body kinematic again and stops its motion.
 */
#include "game/actors/props/tin_controller.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

bool TinController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                   BulletController* bullet, float damageMultiplier) {
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  // A small random shift, so that equal shots do not give equal flights; for a direction of length
  // 1 it turns the path by at most about 3 degrees.
  engine::Vector3 o = engine::Random::OnUnitSphere() * 0.05f;
  if (engine::Rigidbody* body = aimedTarget->Target->Body.Get()) {
    // At force 0 the can is still released and spins, but gets no push.
    const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    // Leaving the shift aside, a direction of (0.6, -0.8, 0) and a force of 10 give a push of (6,
    // 8, 0): the height is mirrored and the strength stays the same.
    engine::Vector3 n = engine::Vec3::Normalized(direction + o);
    // Up or level, never down: a can shot from above still hops off its stand.
    body->AddForce(engine::Vector3(n.x, std::abs(n.y), n.z) * force, engine::ForceMode::VelocityChange);
    float x = engine::Random::Range(-20.0f, 20.0f);
    float y = engine::Random::Range(-20.0f, 20.0f);
    float z = engine::Random::Range(-20.0f, 20.0f);
    body->AddTorque({x, y, z}, engine::ForceMode::VelocityChange);
  }
  PlayRandomSound(&Controlling::Core::AudioRegistry::TinCanHit);
  return true;
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::TinController, "TinController",
                          [](engine::TypeBuilder<Corvane::Dueling::TinController>& t) {
                            t.Base<Corvane::Dueling::ItemController>();
                          });
