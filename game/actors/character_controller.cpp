/*
 * Runs an armed character through a shootout: holstering, drawing, firing, losing the gun, dying
 * and being reset for another round. Initialize must come first, because it gathers the zones,
 * bodies and poses that Reset, GoLimp and StandUp work on. The shooting coroutine, the animation
 * callbacks and FixedUpdate cooperate through CanFireShot and m_fireAtNextTarget. Disarming and
 * death both clear the weapon's targets, which is also what ends the coroutine's loop.
 */
#include "game/actors/character_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/actors/actor_events.h"
#include "game/actors/character_definition.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling {
namespace {

using Controlling::Core::AudioManager;
using Controlling::Core::AudioRegistry;

// The components are drawn in separate statements, so their order is fixed as x, y, z. They are
// independent, so the result lies in a cube: a range of -3 to 3 allows a length of up to about
// 5.2.
engine::Vector3 RandomVector(float lo, float hi) {
  float x = engine::Random::Range(lo, hi);
  float y = engine::Random::Range(lo, hi);
  float z = engine::Random::Range(lo, hi);
  return {x, y, z};
}

}  // namespace

WeaponController* CharacterController::Weapon() const { return m_weapon.Get(); }

const CharacterDefinition* CharacterController::CharacterKind() const { return DefinitionAs<CharacterDefinition>(); }

bool CharacterController::IsActive() const { return IsAlive() && !m_isDisarmed; }

bool CharacterController::IsMarkedToBeDisabled() const { return IsMarkedDamageFatal() || IsMarkedToBeDisarmed; }

bool CharacterController::CanBeDisarmed() const {
  const CharacterDefinition* kind = CharacterKind();
  return m_weapon && kind && kind->IsDisarmable;
}

// The order matters: Reset at the end walks the collected zones, holsters the weapon and puts the
// bodies back to the recorded poses, so all three must be in place before it runs.
void CharacterController::Initialize(WeaponController* weapon) {
  CollectAvailableTargets();
  SetWeapon(weapon);
  SubBodies.clear();
  m_subBodyPoses.clear();
  // The figure's parts do not collide with each other: the joints hold a limp figure together and limit how
  // far it bends; a part pushing on another part of its own figure only makes it jitter on the ground.
  const uint32_t parts = engine::PhysicsSystem::Of(world()).NewCollisionGroup();
  for (ShotTarget* zone : gameObject().GetComponentsInChildren<ShotTarget>(true)) {
    if (auto* body = zone->GetComponent<engine::Rigidbody>()) {
      SubBodies.emplace_back(body);
      // Poses are stored at the same index as their body, which is how StandUp pairs them. They
      // are read here, before physics has moved the figure.
      m_subBodyPoses.emplace_back(body->transform().localPosition(), body->transform().localRotation());
      body->SetCollisionGroup(parts);
    }
  }
  Reset();
}

void CharacterController::SetWeapon(WeaponController* newWeapon) {
  WeaponController* current = m_weapon.Get();
  if (current == newWeapon && current) return;
  // Guns are compared by kind, not by object. A character holding a gun of Id 3 that is offered
  // another of Id 3 keeps the old one and does not become the owner of the new one. Passing null
  // skips this test, so the current gun is destroyed and the character is left unarmed.
  if (current && newWeapon && current->Definition && newWeapon->Definition &&
      current->Definition->Id == newWeapon->Definition->Id)
    return;
  if (current) current->Destroy();
  m_weapon = newWeapon;
  if (newWeapon) newWeapon->SetOwner(this);
}

void CharacterController::Reset() {
  // Stopping the coroutine first keeps a shot sequence from the previous round from triggering the
  // shoot animation after the reset.
  StopAllCoroutines();
  m_shotsDispatchRoutine = {};
  if (engine::Animator* animator = AnimationController.Get()) {
    // Death switches the animator off, so it has to be enabled again before the parameters and the
    // idle state are set.
    animator->SetEnabled(true);
    animator->SetInteger(GunDrawAnimationFlagName, 0);
    animator->SetInteger(DisarmedAnimationFlagName, 0);
    animator->ResetTrigger(ShootAnimationFlagName);
    animator->Play("Idle");
  }
  for (const auto& zone : AvailableTargets()) {
    if (!zone) continue;
    zone->ShotsReceived = 0;
    zone->MarkedShotCountToReceive = 0;
    if (auto* renderer = zone->GetComponent<engine::Renderer>()) renderer->SetEnabled(true);
  }
  StandUp();
  ClearMarks();
  m_didDispatchShots = false;
  m_fireAtNextTarget = false;
  CanFireShot = true;
  Health = static_cast<float>(FullHealth());
  PutGunToHolster();
  if (m_weapon) m_weapon->Reset();
  m_reputation = 0.0f;
}

void CharacterController::PutGunToHolster() {
  // The disarm flags are cleared even when there is no gun, so Reset can rely on this call to make
  // the character active again.
  m_isDisarmed = false;
  IsMarkedToBeDisarmed = false;
  WeaponController* gun = m_weapon.Get();
  if (!gun) return;
  if (gun->Body) gun->Body->SetUseGravity(false);
  if (HolsterProxy) gun->transform().SetParent(HolsterProxy.Get(), false);
  gun->transform().SetLocalPosition(engine::Vec3::Zero);
  gun->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  PlayRandomSound(&AudioRegistry::GunHolstered);
}

void CharacterController::DrawGun() {
  WeaponController* gun = m_weapon.Get();
  if (!gun) return;
  if (WeaponProxy) gun->transform().SetParent(WeaponProxy.Get(), false);
  gun->transform().SetLocalPosition(engine::Vec3::Zero);
  gun->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  PlayRandomSound(&AudioRegistry::GunDrawn);
}

void CharacterController::DispatchShots(float lag) {
  // One dispatch is accepted per round: a second call is ignored together with its lag, until
  // Reset clears the flag. The flag is also set for a dead character or one without an animator,
  // although no animation starts for them.
  if (m_didDispatchShots) return;
  m_didDispatchShots = true;
  ActionLag = lag;
  if (IsAlive() && AnimationController) {
    AnimationController->SetInteger(GunDrawAnimationFlagName, 1);
    AnimationController->SetFloat("SpeedMultiplier", AnimationSpeed);
  }
}

void CharacterController::OnGunDrawAnimationFinished() { m_shotsDispatchRoutine = StartCoroutine(ShotsDispatch()); }

engine::Coroutine CharacterController::ShotsDispatch() {
  co_await engine::WaitForSeconds(ActionLag);
  // With two aimed shots, the first pass triggers the animation and clears CanFireShot. Later
  // passes only wait until OnShootAnimationFinished sets it again, and then the second shot is
  // triggered. Death, or a disarm that empties the target list, ends the loop early.
  while (IsAlive() && m_weapon && m_weapon->HasTargets()) {
    if (CanFireShot) {
      if (AnimationController) AnimationController->SetTrigger(ShootAnimationFlagName);
      CanFireShot = false;
    }
    // Yielding on each pass lets the animation and physics advance; without it the loop would
    // never see CanFireShot change.
    co_await engine::WaitForEndOfFrame();
  }
  // A disarmed character keeps the draw parameter raised. Lowering it leads to the put-away
  // animation, and PutGunToHolster would clear the disarmed flag and attach the dropped gun again.
  if (AnimationController && IsAlive() && !m_isDisarmed) AnimationController->SetInteger(GunDrawAnimationFlagName, 0);
  m_shotsDispatchRoutine = {};
}

void CharacterController::FixedUpdate() {
  // The animation callback only sets the flag, so the shot itself happens inside a physics step.
  // Clearing the flag after firing gives one shot per request.
  if (m_fireAtNextTarget && m_weapon && m_weapon->HasTargets()) {
    m_weapon->FireAtNextTarget();
    m_fireAtNextTarget = false;
  }
}

void CharacterController::SetAnimationSpeed(float value) {
  AnimationSpeed = value;
  if (AnimationController) AnimationController->SetSpeed(value);
}

void CharacterController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) {
  ActorController::MarkDamage(damage, aimingData);
  ShotTarget* zone = aimingData ? aimingData->Target.Get() : nullptr;
  // A character that cannot lose its gun is not "to be disarmed": marking it so would count it as beaten while
  // it stays armed.
  if (zone && zone->Definition && zone->Definition->DoesDisarm && CanBeDisarmed()) IsMarkedToBeDisarmed = true;
}

void CharacterController::Disarm(bool forcedDisarm) {
  if (!CanBeDisarmed()) return;
  WeaponController* gun = m_weapon.Get();
  m_isDisarmed = true;
  // Dropping the aimed shots here makes HasTargets false, so ShotsDispatch stops and FixedUpdate
  // has nothing to fire.
  gun->ResetTargets();
  gun->transform().SetParent(&gun->transform().root(), true);
  if (engine::Rigidbody* body = gun->Body.Get()) {
    // A kinematic body ignores gravity and velocity, so it is released before the toss is applied.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    float x = engine::Random::Range(-0.4f, 0.4f);
    float y = engine::Random::Range(0.0f, 1.0f);
    float z = engine::Random::Range(-0.4f, 0.4f);
    body->SetVelocity({x, y, z});
    body->SetAngularVelocity(RandomVector(-1.0f, 1.0f));
  }
  if (AnimationController) AnimationController->SetInteger(DisarmedAnimationFlagName, 1);
  if (!forcedDisarm) Core::Raise(ActorEvents::ActorIsDisarmed, this);
}

bool CharacterController::DecreaseHealth(float amount, bool announce) {
  bool killed = ActorController::DecreaseHealth(amount, announce);
  if (killed) {
    // An enabled animator would keep writing the pose of the parts that physics is about to move.
    if (AnimationController) AnimationController->SetEnabled(false);
    GoLimp();
    // The forced form keeps a kill from also being announced as a disarm. It returns early for a
    // character that cannot be disarmed, which is why the targets are cleared separately below.
    Disarm(true);
    // A dead character fires nothing more, whether or not it could be disarmed: its pending shots are dropped
    // so the shootout's "everyone has fired or is down" test can hold.
    if (m_weapon) m_weapon->ResetTargets();
  }
  return killed;
}

void CharacterController::StandUp() {
  for (size_t i = 0; i < SubBodies.size() && i < m_subBodyPoses.size(); ++i) {
    engine::Rigidbody* body = SubBodies[i].Get();
    if (!body) continue;
    // Undoes GoLimp: physics lets go of the body first, so the restored pose is not pulled away
    // again. Bodies destroyed in the meantime are skipped without shifting the index.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetVelocity(engine::Vec3::Zero);
    body->SetAngularVelocity(engine::Vec3::Zero);
    body->transform().SetLocalPosition(m_subBodyPoses[i].first);
    body->transform().SetLocalRotation(m_subBodyPoses[i].second);
  }
}

void CharacterController::GoLimp() {
  for (const auto& body : SubBodies) {
    if (!body) continue;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
}

bool CharacterController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                         BulletController* bullet, float damageMultiplier) {
  if (!ActorController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  ShotTarget* zone = aimedTarget->Target.Get();
  // If the base call killed the character through DecreaseHealth, the forced disarm there has
  // already set m_isDisarmed for a disarmable one, so the same shot is not counted as a disarm
  // too.
  if (zone && zone->Definition && zone->Definition->DoesDisarm && !m_isDisarmed && m_weapon) {
    Disarm(false);
    // Disarm may refuse, so the flag is tested again before the gun is pushed and the disarm
    // counted.
    if (m_isDisarmed) {
      if (engine::Rigidbody* body = m_weapon->Body.Get()) {
        // This adds to the toss Disarm has just given: an upward speed of 0.6 plus a push of 2.0
        // makes 2.6, and the total lies between 1.5 and 4.5.
        body->AddForce(engine::Vec3::Up * engine::Random::Range(1.5f, 3.5f), engine::ForceMode::VelocityChange);
        body->AddForce(engine::Vec3::Right * engine::Random::Range(-0.5f, 0.5f), engine::ForceMode::VelocityChange);
        body->AddTorque(RandomVector(-3.0f, 3.0f), engine::ForceMode::VelocityChange);
      }
      if (!IsPlayer()) PlayerProgress::IncrementDisarmCount();
    }
  }
  return true;
}

void CharacterController::Destroy() {
  if (m_weapon) world().Destroy(&m_weapon->gameObject());
  world().Destroy(&gameObject());
}

void CharacterController::IncrementWealth(int /*value*/) {}

// A factor of 1 leaves the damage unchanged; a derived character can override it.
float CharacterController::GetWeaponDamageMultiplier() const { return 1.0f; }

bool CharacterController::IsPlayer() const { return false; }

}  // namespace Corvane::Dueling

// These operations are the callbacks that the animations use to drive the shot sequence, so the
// names must stay in step with the animation content.
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CharacterController, DrawGun);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CharacterController, OnGunDrawAnimationFinished);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CharacterController, OnShootAnimationStarted);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CharacterController, OnShootAnimationFinished);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CharacterController, PutGunToHolster);

// CanFireShot and IsMarkedToBeDisarmed are not registered as fields, since they are round state
// that Reset sets. ActionLag is registered, but DispatchShots overwrites it with its own lag.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CharacterController, "CharacterController",
                          [](engine::TypeBuilder<Corvane::Dueling::CharacterController>& t) {
                            using C = Corvane::Dueling::CharacterController;
                            t.Base<Corvane::Dueling::ActorController>()
                                .Field("AnimationController", &C::AnimationController)
                                .Field("WeaponProxy", &C::WeaponProxy)
                                .Field("HolsterProxy", &C::HolsterProxy)
                                .Field("GunDrawAnimationFlagName", &C::GunDrawAnimationFlagName)
                                .Field("DisarmedAnimationFlagName", &C::DisarmedAnimationFlagName)
                                .Field("ShootAnimationFlagName", &C::ShootAnimationFlagName)
                                .Field("ActionLag", &C::ActionLag);
                          });
