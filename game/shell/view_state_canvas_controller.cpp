/*
 * Gives a screen its visibility switch and its way up to the scene. Scene searches the parents,
 * and Progression builds on that search.
 */
#include "game/shell/view_state_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "game/shell/application_scene.h"

namespace Corvane::Controlling::Core {

void ViewStateCanvasController::OnEnable() {
  // Looked up on the first enable and kept; a later enable searches again only if the reference is
  // empty.
  if (!_canvas) _canvas = GetComponent<engine::Canvas>();
}

void ViewStateCanvasController::Show() { gameObject().SetActive(true); }
void ViewStateCanvasController::Hide() { gameObject().SetActive(false); }

// Nothing is cached here, so each call reflects the canvas's present place in the hierarchy, at
// the cost of a search.
ApplicationScene* ViewStateCanvasController::Scene() const { return GetComponentInParent<ApplicationScene>(); }

IProgression* ViewStateCanvasController::Progression() const {
  ApplicationScene* scene = Scene();
  return scene ? scene->Progression() : nullptr;
}

}  // namespace Corvane::Controlling::Core

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::ViewStateCanvasController, "ViewStateCanvasController",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::ViewStateCanvasController>& t) {
                            t.Field("VisibleAtViewStateActivation",
                                  &Corvane::Controlling::Core::ViewStateCanvasController::VisibleAtViewStateActivation);
                          });
