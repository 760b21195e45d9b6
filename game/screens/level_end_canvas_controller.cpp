/*
 * Registers the level-end canvas under its type name; it describes no fields of its own and names
 * RevealedCanvasController as its base.
 */
#include "game/screens/level_end_canvas_controller.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::LevelEndCanvasController, "LevelEndCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::LevelEndCanvasController>& t) {
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>();
                          });
