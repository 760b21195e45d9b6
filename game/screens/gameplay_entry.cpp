/*
 * Checks that a duel can be entered, then moves to the gameplay view by way of the transition
 * view. The view is checked first and the game second, and the camera framing is written to the
 * view before the transition starts, so a refusal leaves the view untouched.
 */
#include "game/screens/gameplay_entry.h"

#include <string>

#include "engine/core/log.h"
#include "game/shell/i_game.h"
#include "game/shell/i_progression.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

Controlling::Core::IGame* CurrentGameOrRefuse(const Controlling::Core::IProgression* progression) {
  Controlling::Core::IGame* game = progression ? progression->CurrentGame() : nullptr;
  if (!game) engine::Log::Warning(NO_GAME_TO_PLAY_MESSAGE);
  return game;
}

bool GoToGameplayThroughTransition(const Controlling::Core::IProgression* progression,
                                   Controlling::Core::ViewState* gameplayView, const char* screen) {
  if (!gameplayView) {
    engine::Log::Error(std::string("The ") + screen + " has no GameplayViewState to go to.");
    return false;
  }
  Controlling::Core::IGame* game = CurrentGameOrRefuse(progression);
  if (!game) return false;
  // A duel without framing keeps the view's own camera parameters (the game warns about it).
  Controlling::Core::CameraParametersList framing = game->GetCameraTarget(1.0f, 1.0f);
  // An empty list and an empty first entry both count as no framing; otherwise only the first
  // entry is used.
  if (!framing.empty() && framing.front()) gameplayView->TargetCameraParameters = framing.front();
  TransitionViewState::TransitionTo(*gameplayView);
  return true;
}

}  // namespace Corvane::Dueling::CanvasControllers
