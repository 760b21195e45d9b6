#pragma once
// A cut-out dummy: breaks into flying fragments.
#include "game/actors/props/item_controller.h"

namespace Corvane::Dueling {

class CutoutGuyController : public ItemController {
 public:
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
};

}  // namespace Corvane::Dueling
