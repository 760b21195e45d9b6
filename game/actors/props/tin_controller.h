#pragma once
// A tin can: flies off, never downward.
#include "game/actors/props/item_controller.h"

namespace Corvane::Dueling {

class TinController : public ItemController {
 public:
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
};

}  // namespace Corvane::Dueling
