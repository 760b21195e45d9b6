/*
 * Registers the cut-out dummy as a component with ItemController as its declared base, where
 * HideOnHit is registered.
 */
#include "game/actors/props/cutout_guy_controller.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CutoutGuyController, "CutoutGuyController",
                          [](engine::TypeBuilder<Corvane::Dueling::CutoutGuyController>& t) {
                            t.Base<Corvane::Dueling::ItemController>();
                          });
