#pragma once
// The daily-reward canvas: its reveal and hide (a hide only while its animated part is shown), and a way back to
// the main menu (its back button or Esc). No reward is granted here yet.
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class DailyRewardCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;

  void UserRequestGoBackToMainMenu();

  void Hide() override;
  void Update() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
