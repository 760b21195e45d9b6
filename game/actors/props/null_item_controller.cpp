/*
 * Sets up a placeholder that takes marks as ordinary props do but derives straight from
 * ActorController, so it has none of the item's zone reset or health refill.
 */
#include "game/actors/props/null_item_controller.h"

#include "engine/content/type_registry.h"
#include "game/actors/actor_definition.h"

namespace Corvane::Dueling {

void NullItemController::Initialize(const ActorDefinition& definition) {
  // Needs a definition already owned by a shared_ptr, since shared_from_this throws otherwise.
  Definition = definition.shared_from_this();
  CollectAvailableTargets();
  // The base reset does nothing, so health stays 0: a placeholder is never alive.
  Reset();
}

void NullItemController::MarkDamage(float damage, const ShotAimingDataPtr& aimingData) {
  MarkLikeProp(damage, aimingData);
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::NullItemController, "NullItemController",
                          [](engine::TypeBuilder<Corvane::Dueling::NullItemController>& t) {
                            t.Base<Corvane::Dueling::ActorController>();
                          });
