/*
 * Extends the shared character behaviour with the player's feedback, earnings and weapon strength.
 * Damage and hits go through the base class first, and its result decides whether a pulse, sound
 * or push follows. Wealth and upgrade level are not kept here: they are written to and read from
 * PlayerProgress, so the component holds no progress of its own.
 */
#include "game/actors/player_character_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/actor_events.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/shot_target.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/feedback/haptics_manager.h"
#include "game/feedback/haptics_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling {
namespace {

using Controlling::Core::AudioManager;
using Controlling::Core::AudioRegistry;
using ::HapticsManager;
using ::HapticsRegistry;

// Takes a pointer to a registry member, so callers can name an entry without first checking that
// the registry exists. If the registry or the manager is missing, no pulse is played.
void PlayHaptic(engine::AssetRef<HapticDefinition> HapticsRegistry::*entry) {
  auto* registry = HapticsRegistry::Instance();
  auto* haptics = HapticsManager::Instance();
  if (registry && haptics) haptics->PlaySimpleHaptic(registry->*entry);
}

}  // namespace

bool PlayerCharacterController::DecreaseHealth(float amount, bool announce) {
  bool killed = CharacterController::DecreaseHealth(amount, announce);
  if (killed) {
    PlayHaptic(&HapticsRegistry::PlayerDeath);
    auto* registry = AudioRegistry::Instance();
    auto* audio = AudioManager::Instance();
    if (registry && audio) audio->PlayGameSfxOneShotRandom(registry->PlayerDeath);
  }
  return killed;
}

bool PlayerCharacterController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                               BulletController* bullet, float damageMultiplier) {
  // A hit the base class refuses gives no pulse and no push.
  if (!CharacterController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  PlayHaptic(&HapticsRegistry::GunFiring);
  // Scaled to 0.05 against the 3 parts of shot direction below, the random offset turns the push
  // by at most about 1 degree.
  engine::Vector3 o = engine::Random::OnUnitSphere() * 0.05f;
  if (engine::Rigidbody* body = aimedTarget->Target->Body.Get()) {
    const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
    body->AddForce(engine::Vec3::Normalized(engine::Vec3::Normalized(direction) * 3.0f + o) * force,
                   engine::ForceMode::VelocityChange);
    float x = engine::Random::Range(-40.0f, 40.0f);
    float y = engine::Random::Range(-40.0f, 40.0f);
    float z = engine::Random::Range(-40.0f, 40.0f);
    // Applied as a velocity change, so the random spin does not depend on the body's inertia.
    body->AddTorque({x, y, z}, engine::ForceMode::VelocityChange);
  }
  return true;
}

void PlayerCharacterController::IncrementWealth(int value) {
  if (value <= 0) return;
  // Stored before the event is raised, so a listener that reads the wallet finds this amount
  // already handed over.
  PlayerProgress::IncrementPlayerWealth(value);
  Core::Raise(ActorEvents::MoneyEarned, value);
}

// Read from progress on every call, so a bought upgrade counts at once. Level 25 gives 1 + 0.01 x
// 25 = 1.25, and level 0 leaves damage unchanged.
float PlayerCharacterController::GetWeaponDamageMultiplier() const {
  return 1.0f + PlayerProgress::DAMAGE_INCREMENT_PER_UPGRADE *
                    static_cast<float>(PlayerProgress::GetCurrentDamageUpgradeLevel());
}

bool PlayerCharacterController::IsPlayer() const { return true; }

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::PlayerCharacterController, "PlayerCharacterController",
                          [](engine::TypeBuilder<Corvane::Dueling::PlayerCharacterController>& t) {
                            t.Base<Corvane::Dueling::CharacterController>();
                          });
