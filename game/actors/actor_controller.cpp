/*
 * Carries an actor through the two stages of damage. During planning the marking methods add up
 * promised damage and count shots on the chosen ShotTarget, leaving Health alone. In the shootout
 * GetHitAtTarget checks the zone, asks DamageRule for the damage and passes it to DecreaseHealth,
 * which stops the bodies and can raise the kill event. The counters live on the zones, so marks
 * and hits must go to a zone owned by this actor; CollectAvailableTargets keeps other zones out of
 * the list.
 */
#include "game/actors/actor_controller.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/actors/actor_definition.h"
#include "game/actors/actor_events.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/damage_rule.h"
#include "game/actors/shot_target.h"
#include "game/camera/camera_parameter_provider.h"
#include "game/shell/event_manager.h"

#include "engine/content/type_registry.h"

namespace Corvane::Dueling {

bool ActorController::IsActive() const { throw engine::NotImplementedException(); }

bool ActorController::IsMarkedToBeDisabled() const { return m_markedDamage >= static_cast<float>(FullHealth()); }

// Without a definition the answer is 0, and then both marked-damage tests are true before anything
// is marked. A MaxHealth of 99.9 counts as 99.
int ActorController::FullHealth() const { return Definition ? static_cast<int>(Definition->MaxHealth) : 0; }

bool ActorController::DecreaseHealth(float amount, bool announce) {
  // Damage equal to Health kills: 30 taken from 30 leaves 0. A second shot of 10 then fails the
  // first test, brings Health to -10 and returns false, so the kill event is not raised twice.
  if (Health > 0.0f && amount >= Health) {
    NullifyRigidBodyVelocities();
    // Lowered before the event is raised, so a listener that asks IsAlive already gets false.
    Health -= amount;
    if (announce) Core::Raise(ActorEvents::ActorIsKilled, this);
    return true;
  }
  Health -= amount;
  return false;
}

void ActorController::Reset() {}

void ActorController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) {
  m_markedGrossDamage += damage;
  // With FullHealth 100 and 80 already marked, a shot of 50 brings this to 100, while the gross
  // sum above takes the full 50.
  m_markedDamage = std::min(m_markedDamage + damage, static_cast<float>(FullHealth()));
  if (aimingData && aimingData->Target) aimingData->Target->MarkedShotCountToReceive += 1;
}

void ActorController::MarkLikeProp(float damage, const ShotAimingDataPtr& aimingData) {
  m_markedDamage += damage;
  ShotTarget* zone = aimingData ? aimingData->Target.Get() : nullptr;
  if (!zone) return;
  zone->MarkedShotCountToReceive += 1;
  // With FullHealth 100 and ShotsToDisable 2, two marks of 10 give 10, then 20, which is replaced
  // by 100. It is an assignment, so a larger sum such as 150 comes down to 100.
  if (zone->MarkedShotCountToReceive >= zone->ShotsToDisable) m_markedDamage = static_cast<float>(FullHealth());
}

bool ActorController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& /*direction*/,
                                     BulletController* bullet, float damageMultiplier) {
  ShotTarget* t = aimedTarget ? aimedTarget->Target.Get() : nullptr;
  if (!t || t->Owner.Get() != this) return false;
  // Tested before counting: with ShotsToDisable 2, the hits that find 0 and 1 land and the third
  // is refused.
  if (t->ShotsReceived >= t->ShotsToDisable) return false;
  t->ShotsReceived += 1;
  if (engine::ParticleEffect* effect = t->ShotEffect()) effect->Play(true);
  const BulletDefinition* bulletKind = bullet ? bullet->Definition.get() : nullptr;
  float damage = static_cast<float>(DamageRule::GetDamage(bulletKind, aimedTarget.get())) * damageMultiplier;
  // Holds the full computed damage even when less health was left, and is set before
  // DecreaseHealth so that a kill listener can read it.
  m_lastHitDamage = damage;
  // ByEnemy serves as the announce flag, so other shots kill without raising the event. The result
  // is dropped because this method reports that the hit landed, not that it killed.
  DecreaseHealth(damage, aimedTarget->ByEnemy);
  if (bullet) bullet->TargetPosition = t->GetTargetPosition();
  return true;
}

void ActorController::Destroy() {}

void ActorController::NullifyRigidBodyVelocities() {
  for (const auto& body : SubBodies) {
    if (!body) continue;
    body->SetVelocity(engine::Vec3::Zero);
    body->SetAngularVelocity(engine::Vec3::Zero);
  }
}

void ActorController::Face(const engine::Transform& target) {
  engine::Vector3 point = target.position();
  point.y = transform().position().y;
  transform().LookAt(point);
}

void ActorController::CollectAvailableTargets() {
  // Cleared first so that a repeated call rebuilds the list instead of adding the same zones
  // again.
  m_availableTargets.clear();
  for (ShotTarget* zone : gameObject().GetComponentsInChildren<ShotTarget>(true)) {
    // A zone without definition is inert, and one owned by another actor (or by none) would route marks and hits
    // through the wrong owner: neither is offered.
    if (!zone->Definition || zone->Owner.Get() != this) continue;
    if (zone->Visibility == TargetVisibilityType::NeverShow) continue;
    m_availableTargets.emplace_back(zone);
  }
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::ActorController, "ActorController",
                          [](engine::TypeBuilder<Corvane::Dueling::ActorController>& t) {
                            using A = Corvane::Dueling::ActorController;
                            t.Field("CameraParameterProvider", &A::CameraParameterProvider)
                                .Field("Height", &A::Height)
                                .Field("AnimationSpeed", &A::AnimationSpeed);
                          });
