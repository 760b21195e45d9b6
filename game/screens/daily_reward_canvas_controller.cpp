/*
 * Adds two things to the revealed canvas: a hide that copes with an animated part already switched
 * off, and a return to the main menu. The registered operation and the Esc check in Update end in
 * the same method, so both share its check for a missing target.
 */
#include "game/screens/daily_reward_canvas_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "game/screens/back_key.h"
#include "game/screens/reveal.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

// An inactive animated part has no hide to play, so the hide is completed at once. Without any
// animator the base class decides.
void DailyRewardCanvasController::Hide() {
  if (AnimationController && !IsRevealObjectActive(AnimationController.Get())) {
    HideCompleted();
    return;
  }
  RevealedCanvasController::Hide();
}

void DailyRewardCanvasController::UserRequestGoBackToMainMenu() {
  if (!MainMenuViewState) {
    engine::Log::Error("The daily-reward screen has no MainMenuViewState to go back to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

// Esc counts only while the owning view is active, so this canvas does not react to a press meant
// for another view.
void DailyRewardCanvasController::Update() {
  if (OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) UserRequestGoBackToMainMenu();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::DailyRewardCanvasController,
                          UserRequestGoBackToMainMenu);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::DailyRewardCanvasController,
                          "DailyRewardCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::DailyRewardCanvasController>& t) {
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>().Field(
                                "MainMenuViewState",
                                &Corvane::Dueling::CanvasControllers::DailyRewardCanvasController::MainMenuViewState);
                          });
