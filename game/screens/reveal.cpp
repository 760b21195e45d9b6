/*
 * Switches a screen's animated part on or off and reports whether it is showing.
 */
#include "game/screens/reveal.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"

namespace Corvane::Dueling::CanvasControllers {

void SetReveal(engine::Animator* animator, const std::string& parameter, int value) {
  if (!animator) return;
  const auto& controller = animator->controller();
  // A negative index means the controller lacks the parameter, so it is not set.
  if (controller && controller->FindParameter(parameter) >= 0) animator->SetInteger(parameter, value);
  animator->gameObject().SetActive(value != 0);
}

// A null animator counts as inactive, and so does one under an inactive parent.
bool IsRevealObjectActive(const engine::Animator* animator) {
  return animator && animator->gameObject().activeInHierarchy();
}

}  // namespace Corvane::Dueling::CanvasControllers
