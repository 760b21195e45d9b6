#pragma once
// The screen of a completed level: the reward-chest progress, continue and a way to the main menu (its button
// or Esc). Continue opens the chest screen when the chest is full and a reward weapon is left, otherwise it
// prepares the next level and goes to the gameplay view.
//
// The stored chest progress is left as it is when the chest opens: the chest screen zeroes it when the reward is
// collected or declined, so quitting while the chest shows loses nothing (the chest opens again next time).
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class LevelSuccessCanvasController : public RevealedCanvasController {
 public:
  static constexpr float PROGRESS_FILL_DELAY = 0.5f;     // s
  static constexpr float PROGRESS_FILL_DURATION = 0.5f;  // s

  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;
  engine::Ref<Controlling::Core::ViewState> GameplayViewState;
  engine::Ref<engine::Button> ContinueButton;
  engine::Ref<engine::Image> ProgressBar;  // fill = the chest progress

  void UserRequestContinue();
  void UserRequestExitToMenu();
  void UserRequestGetMultipliedReward() {}

  void OnEnable() override;
  void Update() override;
  void Show() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
