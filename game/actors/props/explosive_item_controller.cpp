/*
 * Lets one keg take the whole current gang with it, first as marks while aiming and then as real
 * hits. Both steps ask the running duel for the gang's members and items and call the same virtual
 * methods on them, so another keg among the items leads back into this code. One flag for each
 * step ends that recursion, and Reset clears both.
 */
#include "game/actors/props/explosive_item_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/actors/actor_events.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/random_sound.h"
#include "game/actors/running_duel.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling {
namespace {
// Kegs marking kegs nest; only the outermost cascade starts the shootout, once.
int g_markingCascadeDepth = 0;
}  // namespace

void ExplosiveItemController::Reset() {
  ItemController::Reset();
  m_cascadedMarking = false;
  m_blasted = false;
}

void ExplosiveItemController::MarkDamage(float /*damage*/, const ShotAimingDataPtr& aimingData) {
  ShotTarget* zone = aimingData ? aimingData->Target.Get() : nullptr;
  if (!zone) return;
  // With ShotsToDisable at 2, the first mark returns below (1 < 2) and the second goes on to
  // destroy the keg.
  zone->MarkedShotCountToReceive += 1;
  if (zone->MarkedShotCountToReceive < zone->ShotsToDisable) return;
  SetMarkedDamage(static_cast<float>(FullHealth()));
  IRunningDuel* duel = IRunningDuel::Current();
  // The keg's own marking above stands in any case; without a duel, or on a repeat, just the
  // cascade is skipped.
  if (!duel || m_cascadedMarking) return;
  // Set before the loops, because a second keg marks this one back from inside them.
  m_cascadedMarking = true;
  ++g_markingCascadeDepth;
  for (ActorController* member : duel->GetCurrentGangMembers())
    if (member) member->MarkDamage(static_cast<float>(member->FullHealth()), aimingData);
  // The same record is passed on, so a second keg counts its mark on the zone aimed at here, which
  // has already reached its limit, and cascades at once.
  for (ActorController* item : duel->GetCurrentGangItems())
    if (item && item != this) item->MarkDamage(static_cast<float>(item->FullHealth()), aimingData);
  --g_markingCascadeDepth;
  // With kegs A and B, A raises the depth to 1 and B to 2. B leaves it at 1 and starts nothing; A
  // brings it to 0 and starts the shootout once everything is marked.
  if (g_markingCascadeDepth == 0) duel->ActivateShootoutState();
}

void ExplosiveItemController::RaiseAnnouncementMaybe(const ShotTarget& zone) {
  const ShotTargetDefinition& kind = *zone.Definition;
  if (kind.Announcements.empty() || !(engine::Random::Value() < kind.AnnouncementProbability)) return;
  const std::string& text = kind.Announcements[engine::Random::Range(0, static_cast<int>(kind.Announcements.size()))];
  Core::Raise(ActorEvents::HitZoneAnnouncement, text);
}

bool ExplosiveItemController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                             BulletController* bullet, float damageMultiplier) {
  // A hit the base refuses must leave the keg visible and set off nothing.
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  ShotTarget& keg = *aimedTarget->Target;
  RaiseAnnouncementMaybe(keg);
  if (auto* renderer = keg.GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
  if (IRunningDuel::Current()) {
    // A further accepted hit before the reset plays the sound again but does not repeat the blast.
    if (!m_blasted) Blast(keg, bullet, damageMultiplier);
    PlayRandomSound(&Controlling::Core::AudioRegistry::PowderKegExplosion);
  }
  RaiseAnnouncementMaybe(keg);
  return true;
}

void ExplosiveItemController::Blast(const ShotTarget& keg, BulletController* bullet, float damageMultiplier) {
  // Set before any hit goes out: another keg's blast reaches this one through GetHitAtTarget and
  // would start a new blast.
  m_blasted = true;
  IRunningDuel* duel = IRunningDuel::Current();
  // The secondary hits move the bullet's target to each zone they reach; the keg shot's trail must still end
  // at the keg.
  const engine::Vector3 trailEnd = bullet ? bullet->TargetPosition : engine::Vec3::Zero;
  const engine::Vector3 from = keg.transform().position();
  auto hitAll = [&](ActorController& victim, bool byEnemy, bool spareDisarmingZones) {
    // The victim's zones, as they stand before the hits (a hit may change what the victim offers).
    std::vector<engine::Ref<ShotTarget>> zones = victim.AvailableTargets();
    for (const auto& zoneRef : zones) {
      ShotTarget* zone = zoneRef.Get();
      // Earlier hits of the same blast may have removed a zone from this copied list, hence the
      // null test.
      if (!zone || zone->Visibility == TargetVisibilityType::NeverShow) continue;
      if (spareDisarmingZones && zone->Definition->DoesDisarm) continue;
      auto record = ShotAimingData::Make(zone, 0.0f, engine::Color::White(), byEnemy);
      // Each victim is hit in the direction away from the keg, not along the original shot.
      engine::Vector3 towards = engine::Vec3::Normalized(zone->transform().position() - from);
      victim.GetHitAtTarget(record, towards, bullet, damageMultiplier);
    }
  };
  for (ActorController* member : duel->GetCurrentGangMembers())
    if (member) hitAll(*member, false, true);
  for (ActorController* item : duel->GetCurrentGangItems())
    if (item && item != this) hitAll(*item, true, false);
  if (bullet) bullet->TargetPosition = trailEnd;
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::ExplosiveItemController, "ExplosiveItemController",
                          [](engine::TypeBuilder<Corvane::Dueling::ExplosiveItemController>& t) {
                            t.Base<Corvane::Dueling::ItemController>();
                          });
