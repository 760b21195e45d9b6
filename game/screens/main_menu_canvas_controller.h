#pragma once
// The main menu: play, store and settings, each through the transition view. Play frames the camera on the
// current duel first; with no current game (none prepared, or a level without one) it refuses with a log line
// instead of entering a gameplay view that has nothing to prepare.
//
// Esc asks whether to quit (a confirmation panel); Esc again or the stay button closes it, the quit button or
// Return confirms and asks the platform to end the run.
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class RectTransform;
}
namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class MainMenuCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> GameplayViewState;
  engine::Ref<Controlling::Core::ViewState> StoreViewState;
  engine::Ref<Controlling::Core::ViewState> GameSettingsViewState;
  engine::Ref<engine::RectTransform> QuitConfirmation;  // hidden until Esc asks

  void UserRequestSwitchToGameplayViewState();
  void UserRequestSwitchToStoreViewState();
  void UserRequestSwitchToGameSettingsViewState();
  void ResetGame() {}

  void UserRequestQuit();
  void UserRequestConfirmQuit();
  void UserRequestCancelQuit();
  bool IsAskingToQuit() const;

  void OnEnable() override;
  void Update() override;
  void Hide() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
