#pragma once
// A bottle: shatters into shards that fly along the shot.
#include "game/actors/props/item_controller.h"

namespace Corvane::Dueling {

class BottleController : public ItemController {
 public:
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
};

}  // namespace Corvane::Dueling
