/*
 * Carries a prop through its duels: Initialize binds the definition, gathers the zones and ends in
 * a reset; marks and hits then change the zones, and Reset undoes those changes. Derived props
 * call Shatter from their hit handling to hand a zone's pieces over to physics. ResetParts later
 * takes the pieces back, so the two work as a pair.
 */
#include "game/actors/props/item_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/actors/actor_definition.h"
#include "game/actors/shot_target.h"
#include "game/camera/camera_parameter_provider.h"

namespace Corvane::Dueling {

void ItemController::Initialize(const ActorDefinition& definition) {
  // The definition must already be owned by a shared_ptr, or shared_from_this throws.
  Definition = definition.shared_from_this();
  // Comes before the loop and the reset, since both walk the zones gathered here.
  CollectAvailableTargets();
  // A prop's zone and its pieces (shards, marks) do not collide with each other: the pieces sit inside the
  // zone until they fly, and a zone's trigger would otherwise be tested against them every step.
  const uint32_t pieces = engine::PhysicsSystem::Of(world()).NewCollisionGroup();
  for (const auto& zone : AvailableTargets()) {
    if (!zone) continue;
    if (engine::Rigidbody* body = zone->Body.Get()) body->SetCollisionGroup(pieces);
    for (const auto& part : zone->Parts)
      if (part) part->SetCollisionGroup(pieces);
  }
  // The call is virtual, so a keg or a target board runs its own reset here.
  Reset();
}

void ItemController::ResetZoneBody(ShotTarget& zone) {
  engine::Rigidbody* body = zone.Body.Get();
  if (!body) return;
  // Speed left over from the last hit would carry on as soon as the body is made dynamic again.
  body->SetVelocity(engine::Vec3::Zero);
  body->SetAngularVelocity(engine::Vec3::Zero);
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
}

void ItemController::ResetActorState() {
  StopAllCoroutines();
  SetMarkedDamage(0.0f);
  Health = static_cast<float>(FullHealth());
}

void ItemController::Reset() {
  // Routines stop first, so that none from the last duel goes on changing zones that have just
  // been restored.
  StopAllCoroutines();
  for (const auto& zone : AvailableTargets()) {
    if (!zone) continue;
    zone->ShotsReceived = 0;
    zone->MarkedShotCountToReceive = 0;
    // Undoes HideOnHit and the hiding of a keg that was hit.
    if (auto* renderer = zone->GetComponent<engine::Renderer>()) renderer->SetEnabled(true);
    zone->ResetParts();
    ResetZoneBody(*zone);
  }
  ResetActorState();
}

void ItemController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) {
  MarkLikeProp(damage, aimingData);
}

void ItemController::ShowZoneRendererByHideOnHit(ShotTarget& zone) {
  if (auto* renderer = zone.GetComponent<engine::Renderer>()) renderer->SetEnabled(!HideOnHit);
}

// With the bottle's constants (1, 0.2, 0.5, 14) and a contact force of 10, a piece gains 10 along
// the shot, 1 to 2 upward and up to 0.5 to either side. The sideways part and the spin do not grow
// with the force, so at force 0 they are all that is left besides gravity.
void ItemController::Shatter(ShotTarget& zone, const engine::Vector3& direction, float contactForce,
                             const ShatterConstants& k) {
  // Leaves before the renderer is touched, so HideOnHit has no effect on a zone without pieces.
  if (zone.Parts.empty()) return;
  ShowZoneRendererByHideOnHit(zone);
  const engine::Vector3 side = engine::Vec3::Normalized(engine::Vec3::Cross(direction, engine::Vec3::Up));
  const engine::Vector3 along = engine::Vec3::Normalized(direction);
  for (const auto& partRef : zone.Parts) {
    engine::Rigidbody* part = partRef.Get();
    if (!part) continue;
    // Forces do not move a kinematic body, so the piece is made dynamic before the push.
    part->SetIsKinematic(false);
    part->SetUseGravity(true);
    part->gameObject().SetActive(true);
    // Drawing into locals fixes the order of the random calls; within one sum the compiler may
    // evaluate them in either order.
    float u = engine::Random::Range(0.5f, 1.0f);
    float v = engine::Random::Range(-k.c, k.c);
    part->AddForce(along * contactForce * k.a + engine::Vec3::Up * u * contactForce * k.b + side * v,
                   engine::ForceMode::VelocityChange);
    float x = engine::Random::Range(-k.t, k.t);
    float y = engine::Random::Range(-k.t, k.t);
    float z = engine::Random::Range(-k.t, k.t);
    part->AddTorque({x, y, z}, engine::ForceMode::VelocityChange);
  }
}

void ItemController::Destroy() { world().Destroy(&gameObject()); }

void ItemController::Face(const ActorController& character) {
  ActorController::Face(character.transform());
  // The anchors turn only if both sides have one; the body has turned by then in any case.
  if (CameraParameterProvider && character.CameraParameterProvider)
    CameraParameterProvider->transform().LookAt(character.CameraParameterProvider->transform());
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::ItemController, "ItemController",
                          [](engine::TypeBuilder<Corvane::Dueling::ItemController>& t) {
                            t.Base<Corvane::Dueling::ActorController>().Field(
                                "HideOnHit", &Corvane::Dueling::ItemController::HideOnHit);
                          });
