#pragma once
// A target board: every accepted hit shows one more bullet mark (hidden after each reset) and points the trail
// at it.
#include "game/actors/props/item_controller.h"

namespace Corvane::Dueling {

class TargetBoardController : public ItemController {
 public:
  static constexpr int MARK_ATTEMPTS = 1000;

  // Unlike the item reset, the zone's model is not shown again.
  void Reset() override;
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
};

}  // namespace Corvane::Dueling
