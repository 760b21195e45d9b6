/*
 * Shows bullet marks that already exist as the zone's parts, instead of creating new ones. Reset
 * hides them all, and each accepted hit picks a hidden one at random, shows it and moves the
 * bullet's target and the shot effect to it. Whether a mark is active is the sole record of its
 * being used.
 */
#include "game/actors/props/target_board_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/random_sound.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

void TargetBoardController::Reset() {
  StopAllCoroutines();
  for (const auto& zone : AvailableTargets()) {
    if (!zone) continue;
    zone->ResetParts();
    // ResetParts restores the pose but does not deactivate anything, and a mark left active would
    // count as used.
    for (const auto& mark : zone->Parts)
      if (mark) mark->gameObject().SetActive(false);
    zone->ShotsReceived = 0;
    zone->MarkedShotCountToReceive = 0;
    ResetZoneBody(*zone);
  }
  ResetActorState();
}

bool TargetBoardController::GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                                           BulletController* bullet, float damageMultiplier) {
  if (!ItemController::GetHitAtTarget(aimedTarget, direction, bullet, damageMultiplier)) return false;
  ShotTarget& zone = *aimedTarget->Target;
  if (!zone.Parts.empty()) {
    ShowZoneRendererByHideOnHit(zone);
    // Tries at random until a hidden mark turns up. With 9 of 10 marks shown, a try succeeds about
    // once in ten; with all shown, every try fails and the trail and effect stay where they were.
    for (int attempt = 0; attempt < MARK_ATTEMPTS; ++attempt) {
      engine::Rigidbody* mark = zone.Parts[engine::Random::Range(0, static_cast<int>(zone.Parts.size()))].Get();
      if (!mark || mark->gameObject().activeSelf()) continue;
      mark->gameObject().SetActive(true);
      const engine::Vector3 at = mark->transform().position();
      if (bullet) bullet->TargetPosition = at;
      zone.SetShotEffectPosition(at);
      break;
    }
  }
  PlayRandomSound(&Controlling::Core::AudioRegistry::ScarecrowHit);
  return true;
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::TargetBoardController, "TargetBoardController",
                          [](engine::TypeBuilder<Corvane::Dueling::TargetBoardController>& t) {
                            t.Base<Corvane::Dueling::ItemController>();
                          });
