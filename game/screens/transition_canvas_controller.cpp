/*
 * Shows the transition canvas whenever its component is enabled, and registers the type on top of
 * its base's fields.
 */
#include "game/screens/transition_canvas_controller.h"

#include "engine/content/type_registry.h"

namespace Corvane::Dueling::CanvasControllers {

void TransitionCanvasController::OnEnable() {
  // The base goes first, so that Show has the last word on visibility.
  ViewStateCanvasController::OnEnable();
  Show();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::TransitionCanvasController, "TransitionCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::TransitionCanvasController>& t) {
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>();
                          });
