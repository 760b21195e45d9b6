/*
 * Runs a gun through a duel: it fills the magazine, takes aimed shots in order and fires them one
 * by one. One index ties a shot to its bullet and its muzzle effect. FireAt settles a miss
 * completely, but a hit only raises a flag, and the index and bullet count move when FixedUpdate
 * sends the trail. Initialize has to come first, since it sets the definition that gives the
 * capacity and builds the bullets and effects.
 */
#include "game/actors/weapon_controller.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/character_controller.h"
#include "game/actors/damage_rule.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_definition.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"

namespace Corvane::Dueling {
namespace {

using Controlling::Core::AudioManager;
using Controlling::Core::AudioRegistry;

int Capacity(const WeaponDefinition* d) { return d ? d->MagazineCapacity : 0; }

// Plays the clip chosen by the repeat-avoiding rule from one registry list; answers the index played (or the
// last index when the list is empty, so an empty list leaves the memory as it was).
int PlayAvoidingRepeat(AudioRegistry::Variants AudioRegistry::*list, int lastUsed) {
  auto* registry = AudioRegistry::Instance();
  if (!registry) return lastUsed;
  const auto& clips = registry->*list;
  if (clips.empty()) return lastUsed;
  int index = WeaponController::ChooseSoundIndex(static_cast<int>(clips.size()), lastUsed);
  if (auto* audio = AudioManager::Instance()) audio->PlayGameSfxOneShot(clips[index]);
  return index;
}

// "weapons/revolver" -> "revolver": the asset's own name, as the warning names it.
std::string AssetName(const std::string& id) {
  auto slash = id.find_last_of('/');
  return slash == std::string::npos ? id : id.substr(slash + 1);
}

// Takes the whole instance down by its root, because the effect found by Initialize may sit on a
// child of it.
void DestroyRootOf(engine::Component* c) {
  if (c) c->world().Destroy(&c->transform().root().gameObject());
}

}  // namespace

CharacterController* WeaponController::Owner() const { return m_owner.Get(); }

int WeaponController::UnassignedTargetCount() const { return Capacity(Definition.get()) - _maxTargetIndex - 1; }

bool WeaponController::CanAddTargets() const { return _maxTargetIndex < Capacity(Definition.get()) - 1; }

ShotAimingDataPtr WeaponController::CurrentAimedTarget() const {
  if (_currentTargetIndex > _maxTargetIndex || _currentTargetIndex < 0 ||
      _currentTargetIndex >= static_cast<int>(m_aimedTargets.size()))
    return nullptr;
  return m_aimedTargets[_currentTargetIndex];
}

void WeaponController::Initialize(engine::AssetRef<WeaponDefinition> definition) {
  Definition = std::move(definition);
  const int capacity = std::max(0, Capacity(Definition.get()));
  // Bullets and effects are built only into empty lists, so a second call keeps the ones already
  // there.
  if (Bullets.empty() && Definition && Definition->BulletDefinition) {
    Bullets.resize(capacity);
    for (auto& bullet : Bullets) bullet = Definition->BulletDefinition->Create(BulletSpawnPosition.Get());
  }
  if (FiringVfx.empty()) {
    FiringVfx.resize(capacity);
    if (Definition && Definition->FiringEffectTemplate) {
      for (auto& effect : FiringVfx) {
        engine::GameObject* instance = Definition->FiringEffectTemplate.Instantiate(world());
        effect = instance ? instance->GetComponentInChildren<engine::ParticleEffect>(true) : nullptr;
        if (effect) effect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
      }
    }
  }
  Reset();
}

void WeaponController::Reset() {
  _lastUsedHitSfxIndex = -1;
  _lastUsedMissSfxIndex = -1;
  _fireBulletNow = false;
  for (auto& bullet : Bullets)
    if (bullet) bullet->Reset();
  if (Body) {
    Body->SetVelocity(engine::Vec3::Zero);
    Body->SetAngularVelocity(engine::Vec3::Zero);
    Body->SetUseGravity(false);
    Body->SetIsKinematic(true);
  }
  Reload();
}

// Refills the magazine and clears the aimed shots together, which keeps BulletCount equal to the
// capacity minus the current index.
void WeaponController::Reload() {
  BulletCount = Capacity(Definition.get());
  ResetTargets();
}

void WeaponController::ResetTargets() {
  m_aimedTargets.assign(std::max(0, Capacity(Definition.get())), nullptr);
  // Drops a trail still waiting; otherwise the next FixedUpdate would send it and move the fresh
  // index from 0 to 1.
  _fireBulletNow = false;
  _currentTargetIndex = 0;
  _maxTargetIndex = -1;
}

void WeaponController::AddTarget(ShotAimingDataPtr aimedTarget) {
  if (_maxTargetIndex >= Capacity(Definition.get()) - 1) {
    engine::Log::Message("Cannot register targets more than the magazine capacity");
    return;
  }
  _maxTargetIndex += 1;
  m_aimedTargets[_maxTargetIndex] = std::move(aimedTarget);
}

// Looks at shots from the current index on, so fired ones no longer count, but a hit still waiting
// for its trail does.
bool WeaponController::DoAllTargetsMiss() const {
  for (int i = std::max(0, _currentTargetIndex); i <= _maxTargetIndex && i < static_cast<int>(m_aimedTargets.size());
       ++i)
    if (m_aimedTargets[i] && m_aimedTargets[i]->Target) return false;
  return true;
}

void WeaponController::FireAtNextTarget() {
  if (!HasTargets()) {
    engine::Log::Message("Target is null or target index is out of bounds");
    return;
  }
  FireAt(CurrentAimedTarget());
}

// A hit needs a zone with an owner and ShotsReceived below ShotsToDisable: with a limit of 3, a
// zone at 2 is hit and one at 3 is missed. The muzzle effect plays before this is decided, for
// both outcomes. An empty magazine leaves the index where it is.
void WeaponController::FireAt(const ShotAimingDataPtr& aimedTarget) {
  const int i = _currentTargetIndex;
  if (BulletCount < 1) {
    engine::Log::Message("*CLICK* *CLICK*");
    return;
  }
  engine::Transform* muzzle = BulletSpawnPosition ? &BulletSpawnPosition->transform() : &transform();
  if (Definition && Definition->FiringEffectTemplate) {
    if (i >= 0 && i < static_cast<int>(FiringVfx.size()) && FiringVfx[i]) {
      FiringVfx[i]->transform().SetPositionAndRotation(muzzle->position(), muzzle->rotation());
      FiringVfx[i]->Play(true);
    }
  } else {
    engine::Log::Warning("Bullet firing effect is not specified for weapon: " +
                         (Definition ? AssetName(Definition->id()) : std::string()));
  }
  ShotTarget* t = aimedTarget ? aimedTarget->Target.Get() : nullptr;
  ActorController* targetOwner = t ? t->Owner.Get() : nullptr;
  BulletController* bullet = i >= 0 && i < static_cast<int>(Bullets.size()) ? Bullets[i].Get() : nullptr;
  if (t && targetOwner && t->ShotsReceived < t->ShotsToDisable) {
    engine::Vector3 centre = t->Collider ? t->Collider->bounds().center : t->transform().position();
    engine::Vector3 direction = centre - muzzle->position();
    CharacterController* owner = m_owner.Get();
    // Only a player's gun scales damage; any other owner, or none, makes the cast yield null and
    // the multiplier 1.
    float damageMultiplier =
        dynamic_cast<PlayerCharacterController*>(owner) ? owner->GetWeaponDamageMultiplier() : 1.0f;
    targetOwner->GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier);
    // Whoever owns the gun earns this, after the hit is applied: a coefficient of 0.5 on a
    // reputation of 10 adds 5.
    if (owner && t->Definition)
      owner->AddReputation(DamageRule::GetDamageCoefficient(aimedTarget->DistanceToPerfect) * t->Definition->Reputation);
    // Index and bullet count stay put until SendTrail, which still needs this shot's slot to find
    // its bullet. Advancing them here as well would spend two bullets on one hit.
    _fireBulletNow = true;
    _lastUsedHitSfxIndex = PlayAvoidingRepeat(&AudioRegistry::RevolverTargetHit, _lastUsedHitSfxIndex);
    return;
  }
  _lastUsedMissSfxIndex = PlayAvoidingRepeat(&AudioRegistry::RevolverTargetMissed, _lastUsedMissSfxIndex);
  _currentTargetIndex += 1;
  BulletCount -= 1;
}

// A last index of -1, as after Reset, gives clip 0 first. With three clips, 0 is followed by a
// draw of 1 or 2, and either of those by 0 again. A single clip ends the loop at once, since no
// other index exists.
int WeaponController::ChooseSoundIndex(int clipCount, int lastUsedIndex) {
  int index = 0;
  while (index == lastUsedIndex && clipCount > 1) index = engine::Random::Range(0, clipCount);
  return index;
}

void WeaponController::SetOwner(CharacterController* owner) { m_owner = owner; }

void WeaponController::Destroy() { world().Destroy(&gameObject()); }

void WeaponController::FixedUpdate() {
  if (_fireBulletNow) SendTrail();
}

void WeaponController::SendTrail() {
  _fireBulletNow = false;
  const int i = _currentTargetIndex;
  if (i >= 0 && i < static_cast<int>(Bullets.size()) && Bullets[i]) {
    BulletController& b = *Bullets[i];
    engine::Vector3 s = BulletSpawnPosition ? BulletSpawnPosition->transform().position() : transform().position();
    engine::Vector3 p = b.TargetPosition + engine::Random::OnUnitSphere() * TRAIL_JITTER;
    float d = engine::Vec3::Distance(s, p);
    b.SpawnPosition = s;
    // Ignoring the jitter, a target 10 units away gives a trail 10 - 1.5 = 8.5 long; the bullet's
    // TargetPosition is overwritten with that nearer end.
    b.TargetPosition = s + engine::Vec3::Normalized(p - s) * (d - TRAIL_SHORTFALL);
    b.SendFromTo();
  }
  // Runs even when the slot has no bullet, so a hit without a trail still uses up its shot.
  _currentTargetIndex += 1;
  BulletCount -= 1;
}

void WeaponController::OnDestroy() {
  for (auto& bullet : Bullets) DestroyRootOf(bullet.Get());
  for (auto& effect : FiringVfx) DestroyRootOf(effect.Get());
}

}  // namespace Corvane::Dueling

// Only the body and the muzzle are registered as content fields; Initialize sets the definition,
// bullets and effects. Both may be absent: Reset skips a missing body, and shots then start at the
// gun's own position.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::WeaponController, "WeaponController",
                          [](engine::TypeBuilder<Corvane::Dueling::WeaponController>& t) {
                            using W = Corvane::Dueling::WeaponController;
                            t.Field("Body", &W::Body).Field("BulletSpawnPosition", &W::BulletSpawnPosition);
                          });
