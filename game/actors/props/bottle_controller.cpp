/*
 * Registers the bottle as a component with ItemController as its declared base, where the
 * HideOnHit field is registered.
 */
#include "game/actors/props/bottle_controller.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::BottleController, "BottleController",
                          [](engine::TypeBuilder<Corvane::Dueling::BottleController>& t) {
                            t.Base<Corvane::Dueling::ItemController>();
                          });
