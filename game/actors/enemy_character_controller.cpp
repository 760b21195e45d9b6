/*
 * Adds level-scaled health, a marked-damage bar, sounds, kill counting and physical reactions to
 * the shared character behaviour. While aiming, MarkDamage turns the running marked total into a
 * fraction of FullHealth and passes it to the bar. In the shootout, GetHitAtTarget lets the base
 * class settle the hit first and adds its effects only if that succeeds, while DecreaseHealth
 * picks the sound and counts the kill. Each override calls its base version first, because what
 * follows reads the state that call leaves behind.
 */
#include "game/actors/enemy_character_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/actor_events.h"
#include "game/actors/actor_gang.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/character_definition.h"
#include "game/actors/healthbar_canvas_controller.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling {
namespace {

using Controlling::Core::AudioManager;
using Controlling::Core::AudioRegistry;

}  // namespace

// With MaxHealth 100, level multiplier 1.5, 60 kills and no gang: 100 x 1.5 + max(30, 20) = 180.
// The kill term overtakes the fixed fifth of MaxHealth only above 40 kills here. The floor of 1
// also covers an enemy without a definition and keeps the division in MarkDamage away from zero.
int EnemyCharacterController::FullHealth() const {
  const float maxHealth = Definition ? Definition->MaxHealth : 0.0f;
  const float level = s_levelHealthMultiplier ? s_levelHealthMultiplier() : 1.0f;
  const float kills = static_cast<float>(PlayerProgress::GetTotalKillCount());
  const float gang = Gang ? Gang->GetHealthMultiplier() : 1.0f;
  const float full = (maxHealth * level + std::max(kills * 0.5f, maxHealth * 0.2f)) * gang;
  return static_cast<int>(std::floor(std::max(1.0f, full)));
}

// The source is shared by all enemies and nothing is cached, so a new one counts from the next
// FullHealth call, even for enemies already in play.
void EnemyCharacterController::SetLevelHealthMultiplierSource(std::function<float()> source) {
  s_levelHealthMultiplier = std::move(source);
}

void EnemyCharacterController::Reset() {
  CharacterController::Reset();
  // This must come before the calls below: the bar sets its visibilities from the fill still on
  // show, so after a fatal marking it would hide the bar and light the dead icon again.
  SetDamageBar(0.0f);
  if (HealthBar) {
    HealthBar->Show(true);
    HealthBar->ShowDeadIcon(false);
    HealthBar->ClearHits();
  }
}

void EnemyCharacterController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) {
  CharacterController::MarkDamage(damage, aimingData);
  SetDamageBar(MarkedDamage() / static_cast<float>(FullHealth()));
}

std::string EnemyCharacterController::RemainingHealthText(float value, int fullHealth) {
  // `value` is a single-precision fraction of full health, so a whole number of remaining points comes back a
  // few units in the last place off (100 of 120 gives 20.0000024). Within that noise the whole number is meant;
  // only a real fraction of a point rounds up.
  const double full = static_cast<double>(fullHealth);
  const double remaining = (1.0 - static_cast<double>(value)) * full;
  const double whole = std::round(remaining);
  // The tolerance scales with full health, as the rounding error of the fraction does. Half of 75
  // leaves 37.5, far outside the noise of about 0.000009, so the text reads 38.
  const double noise = std::abs(full) * std::numeric_limits<float>::epsilon();
  return fmt::format("{:.0f}", std::abs(remaining - whole) <= noise ? whole : std::ceil(remaining));
}

void EnemyCharacterController::SetDamageBar(float value) {
  // Marks may add up to more than full health: 150 marked of 120 gives 1.25, shown as a full bar
  // with 0 left.
  value = std::clamp(value, 0.0f, 1.0f);
  if (HealthBar) HealthBar->Set(value, RemainingHealthText(value, FullHealth()));
}

bool EnemyCharacterController::DecreaseHealth(float amount, bool announce) {
  bool killed = CharacterController::DecreaseHealth(amount, announce);
  const CharacterDefinition* kind = CharacterKind();
  // The cast gives a value that matches no case, so an actor without a character definition
  // reaches the default and throws. By then the base class has already handled the damage.
  switch (kind ? kind->Type : static_cast<CharacterType>(-1)) {
    case CharacterType::Scarecrow:
      // Played on every call, fatal or not; the other two kinds sound only when killed.
      PlayRandomSound(&AudioRegistry::ScarecrowHit);
      break;
    case CharacterType::Male:
      if (killed) PlayRandomSound(&AudioRegistry::MaleEnemyDeath);
      break;
    case CharacterType::Female:
      if (killed) PlayRandomSound(&AudioRegistry::FemaleEnemyDeath);
      break;
    default:
      throw engine::ArgumentOutOfRangeException();
  }
  if (killed && Definition) PlayerProgress::IncrementEnemyTypeKillCount(Definition->Id);
  return killed;
}

bool EnemyCharacterController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                              BulletController* bullet, float damageMultiplier) {
  // A refused hit ends here, with no line on the bar, no announcement and no push. Past this point
  // the aimed record and its zone are used without null checks.
  if (!CharacterController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  ShotTarget* zone = aimedTarget->Target.Get();
  if (HealthBar && zone->Definition)
    HealthBar->ShowHit(zone->Definition->Name, static_cast<int>(std::lround(LastHitDamage())));
  engine::Rigidbody* body = zone->Body.Get();
  // A velocity change ignores mass, so light and heavy body parts get the same range of upward
  // kick.
  if (body) body->AddForce(engine::Vec3::Up * engine::Random::Range(2.0f, 8.0f), engine::ForceMode::VelocityChange);
  const ShotTargetDefinition& kind = *zone->Definition;
  // The empty check comes first so that the random index below has at least one entry to choose
  // from.
  if (!kind.Announcements.empty() && engine::Random::Value() < kind.AnnouncementProbability) {
    const std::string& text =
        kind.Announcements[engine::Random::Range(0, static_cast<int>(kind.Announcements.size()))];
    Core::Raise(ActorEvents::HitZoneAnnouncement, text);
  }
  engine::Vector3 r = engine::Random::OnUnitSphere();
  engine::Vector3 d = direction;
  if (d.y > 2.0f) {
    r = engine::Vec3::Normalized(r - engine::Vec3::Normalized(d) * engine::Vec3::Dot(r, d));
    d = -d;
  }
  if (body) {
    const float force = bullet && bullet->Definition ? bullet->Definition->ContactForce : 0.0f;
    // Three parts shot direction to one part random unit vector: the push strays at most about 19
    // degrees from d. The sum is normalised again, so its strength is exactly the bullet's
    // ContactForce, or 0 without a bullet.
    body->AddForce(engine::Vec3::Normalized(engine::Vec3::Normalized(d) * 3.0f + r) * force,
                   engine::ForceMode::VelocityChange);
    float x = engine::Random::Range(-50.0f, 50.0f);
    float y = engine::Random::Range(-50.0f, 50.0f);
    float z = engine::Random::Range(-50.0f, 50.0f);
    // An impulse, unlike the pushes above, depends on the body's inertia: heavier parts spin less.
    body->AddTorque({x, y, z}, engine::ForceMode::Impulse);
  }
  return true;
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::EnemyCharacterController, "EnemyCharacterController",
                          [](engine::TypeBuilder<Corvane::Dueling::EnemyCharacterController>& t) {
                            t.Base<Corvane::Dueling::CharacterController>().Field(
                                "HealthBar", &Corvane::Dueling::EnemyCharacterController::HealthBar);
                          });
