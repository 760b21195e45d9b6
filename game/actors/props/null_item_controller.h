#pragma once
// A placeholder prop: never alive (its health stays 0), so it never counts as an active prop; it can still be
// marked and hit.
#include "game/actors/actor_controller.h"

namespace Corvane::Dueling {

class NullItemController : public ActorController {
 public:
  void Initialize(const ActorDefinition& definition);
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
};

}  // namespace Corvane::Dueling
