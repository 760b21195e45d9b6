#pragma once
// The canvas of the transition view: shown while the camera travels, hidden when the next view is entered.
#include "game/shell/view_state_canvas_controller.h"

namespace Corvane::Dueling::CanvasControllers {

class TransitionCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  TransitionCanvasController() { VisibleAtViewStateActivation = true; }
  void OnEnable() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
