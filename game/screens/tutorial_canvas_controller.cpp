/*
 * Registers the tutorial canvas as a component whose content fields are those of its base class,
 * adding none of its own.
 */
#include "game/screens/tutorial_canvas_controller.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::TutorialCanvasController, "TutorialCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::TutorialCanvasController>& t) {
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>();
                          });
