#pragma once
// The hint of the gameplay view, with no behaviour of its own: the gameplay screen shows it at the countdown of
// a player who has never killed anyone and hides it at the first drag.
#include "game/shell/view_state_canvas_controller.h"

namespace Corvane::Dueling::CanvasControllers {

class TutorialCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  TutorialCanvasController() { VisibleAtViewStateActivation = true; }
};

}  // namespace Corvane::Dueling::CanvasControllers
