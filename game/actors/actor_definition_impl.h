/*
 * Creates the template's object, fetches the controller type the caller names and links it back to
 * its definition, passing on null when either step fails.
 */
#pragma once
// The body of ActorDefinition::CreateController, for the definitions' own .cpp files.
#include "engine/core/game_object.h"
#include "game/actors/actor_controller.h"
#include "game/actors/actor_definition.h"

namespace Corvane::Dueling {

template <class C>
C* ActorDefinition::CreateController(engine::Transform* target, engine::Transform* parent,
                                       const char* controllerType) const {
  engine::GameObject* object = InstantiateAt(target, parent);
  if (!object) return nullptr;
  C* controller = object->GetComponent<C>();
  if (!controller) {
    ReportMissingController(controllerType);
    return nullptr;
  }
  // Shares ownership of this definition, so it must already be held by a shared_ptr; otherwise
  // shared_from_this throws.
  controller->Definition = shared_from_this();
  return controller;
}

}  // namespace Corvane::Dueling
