/*
 * Runs a bird through a repeatable cycle: Reset freezes and hides it, a fatal DecreaseHealth shows
 * it and hands its pieces to physics, and the first ground contact plays the landing effect and
 * sound. Initialize has to run first, since it collects the zones, the bodies and the effect that
 * the later steps work on. The landing flag ties the cycle together: OnGroundCollision sets it and
 * Reset clears it.
 */
#include "game/actors/props/bird_controller.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/actors/props/prop_definitions.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"
#include "game/camera/camera_parameter_provider.h"

namespace Corvane::Dueling {

engine::ParticleEffect* BirdController::GroundHitEffect() const { return _groundHitEffect.Get(); }

void BirdController::Initialize(const ActorDefinition& definition) {
  // shared_from_this requires the definition to be owned by a shared pointer already; one built on
  // the stack would throw here.
  Definition = definition.shared_from_this();
  CollectAvailableTargets();
  // A definition of another kind, or one without an effect template, leaves the effect empty; the
  // bird then lands with its sound alone.
  if (const auto* bird = dynamic_cast<const BirdDefinition*>(&definition); bird && bird->GroundHitEffectTemplate) {
    if (engine::GameObject* effect = bird->GroundHitEffectTemplate.Instantiate(world())) {
      _groundHitEffectObject = effect;
      _groundHitEffect = effect->GetComponentInChildren<engine::ParticleEffect>(true);
      // Stopped and cleared at once, so that no particles show before the landing.
      if (_groundHitEffect) _groundHitEffect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
  }
  // Emptied first so that a second Initialize does not list the same bodies twice.
  SubBodies.clear();
  for (ShotTarget* zone : gameObject().GetComponentsInChildren<ShotTarget>(true))
    if (auto* body = zone->GetComponent<engine::Rigidbody>()) SubBodies.emplace_back(body);
  // Comes last because it walks the zones collected above and reads health through the definition.
  Reset();
}

void BirdController::Reset() {
  SetMarkedDamage(0.0f);
  Health = static_cast<float>(FullHealth());
  for (const auto& zone : AvailableTargets()) {
    engine::Rigidbody* body = zone ? zone->Body.Get() : nullptr;
    if (!body) continue;
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    body->SetVelocity(engine::Vec3::Zero);
    body->SetAngularVelocity(engine::Vec3::Zero);
    // The pieces have tumbled apart by the end of a fall; zero local position and identity
    // rotation put each back at its parent's origin.
    body->transform().SetLocalPosition(engine::Vec3::Zero);
    body->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  gameObject().SetActive(false);
  _didCollideWithGround = false;
}

bool BirdController::DecreaseHealth(float amount, bool announce) {
  bool killed = ActorController::DecreaseHealth(amount, announce);
  if (killed) {
    // The object was hidden by Reset and has to be active for its pieces to be seen and to fall.
    gameObject().SetActive(true);
    for (const auto& body : SubBodies) {
      if (!body) continue;
      // Undoes the frozen state from Reset: a kinematic body ignores gravity and would hang in the
      // air. The speeds are set after this so that they act on a moving body.
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
      body->SetAngularVelocity(engine::Vec3::Up * 10.0f + engine::Vec3::Right * 0.2f);
      body->SetVelocity(engine::Vec3::Left * 0.1f);
    }
    PlayRandomSound(&Controlling::Core::AudioRegistry::BirdDeath);
  }
  return killed;
}

void BirdController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) { MarkLikeProp(damage, aimingData); }

void BirdController::OnGroundCollision(const engine::Collision& col) {
  // Several pieces may strike the ground, and each may bounce; only the first contact after a
  // Reset counts.
  if (_didCollideWithGround) return;
  if (_groundHitEffect) {
    // A record without contact points leaves the effect where it is, and it still plays.
    if (col.contactCount() > 0) _groundHitEffect->transform().SetPosition(col.GetContact(0).point);
    _groundHitEffect->Play(true);
  }
  _didCollideWithGround = true;
  PlayRandomSound(&Controlling::Core::AudioRegistry::BirdSmashedOnGround);
}

void BirdController::Destroy() { world().Destroy(&gameObject()); }

void BirdController::Face(const ActorController& character) {
  ActorController::Face(character.transform());
  // Both sides need a camera provider; if either lacks one, only the bird itself turns.
  if (CameraParameterProvider && character.CameraParameterProvider)
    CameraParameterProvider->transform().LookAt(character.CameraParameterProvider->transform());
}

void BirdController::OnDestroy() {
  // The effect was instantiated into the world as an object of its own, so this component has to
  // remove it when the bird goes.
  if (_groundHitEffectObject) world().Destroy(_groundHitEffectObject.Get());
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::BirdController, "BirdController",
                          [](engine::TypeBuilder<Corvane::Dueling::BirdController>& t) {
                            t.Base<Corvane::Dueling::ActorController>();
                          });
// Lets content bind OnGroundCollision by name, which is how contacts reach it.
ENGINE_REGISTER_OPERATION(Corvane::Dueling::BirdController, OnGroundCollision);
