/*
 * Switches a screen's object on and off and passes the matching 1 or 0 to its animator. The last
 * value set is kept in m_reveal, and hiding consults it before it switches the object off, so the
 * value has to be set first.
 */
#include "game/screens/revealed_canvas_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "game/screens/reveal.h"

namespace Corvane::Dueling::CanvasControllers {

void RevealedCanvasController::Show() {
  gameObject().SetActive(true);
  SetRevealValue(1);
}

void RevealedCanvasController::Hide() {
  SetRevealValue(0);
  HideCompleted();
}

void RevealedCanvasController::HideCompleted() {
  // Also registered as an operation, so it can be called apart from Hide. A call that comes after
  // a new Show finds 1 here and leaves the screen on.
  if (m_reveal != 1) gameObject().SetActive(false);
}

void RevealedCanvasController::SetRevealValue(int value) {
  // Recorded even when the parameter name is empty, so that HideCompleted decides correctly for a
  // screen without a reveal animation.
  m_reveal = value;
  if (!RevealParameterName.empty()) SetReveal(AnimationController.Get(), RevealParameterName, value);
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::RevealedCanvasController, HideCompleted);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::RevealedCanvasController, ShowCompleted);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::RevealedCanvasController, "RevealedCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::RevealedCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::RevealedCanvasController;
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>()
                                .Field("RevealParameterName", &S::RevealParameterName)
                                .Field("AnimationController", &S::AnimationController);
                          });
