#pragma once
// The screen of a failed level: retry (the level over from its start, store included), continue (the current
// duel again from its countdown, keeping the reputation the level has banked) and the main menu (its button or
// Esc). Retry and continue enter the gameplay view directly; the main menu is reached through the transition.
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class LevelFailedCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> GameplayViewState;
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;

  void UserRequestRetryLevel();
  void UserRequestDiscardProgressAndExitToMenu();
  void UserRequestWatchAdToContinue();

  void OnEnable() override;
  void Update() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
