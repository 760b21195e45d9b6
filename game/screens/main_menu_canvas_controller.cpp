/*
 * Carries the main menu's requests to the other views and runs the question whether to quit. That
 * question has no flag of its own: the active state of the QuitConfirmation panel is the state,
 * which the quit requests switch and Update reads to give Esc and Return their meaning. Store and
 * settings share one helper, while play goes through the gameplay entry, which also needs the
 * progression.
 */
#include "game/screens/main_menu_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/quit_request.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/gameplay_entry.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

// `field` serves just the log line, naming the reference that is unset; the menu then stays where
// it is.
void GoThroughTransition(const engine::Ref<Controlling::Core::ViewState>& view, const char* field) {
  if (!view) {
    engine::Log::Error(std::string("The main menu has no ") + field + " to go to.");
    return;
  }
  TransitionViewState::TransitionTo(*view);
}

}  // namespace

void MainMenuCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  Show();
  // The panel may have been left active, so the menu closes it on opening.
  UserRequestCancelQuit();
}

void MainMenuCanvasController::Hide() {
  // Closed along with the menu, so the question is not still open when the menu returns.
  UserRequestCancelQuit();
  RevealedCanvasController::Hide();
}

void MainMenuCanvasController::UserRequestSwitchToGameplayViewState() {
  GoToGameplayThroughTransition(Progression(), GameplayViewState.Get(), "main menu");
}

void MainMenuCanvasController::UserRequestSwitchToStoreViewState() {
  GoThroughTransition(StoreViewState, "StoreViewState");
}

void MainMenuCanvasController::UserRequestSwitchToGameSettingsViewState() {
  GoThroughTransition(GameSettingsViewState, "GameSettingsViewState");
}

// Without a panel this is always false: Esc then has no visible effect and Return never confirms.
bool MainMenuCanvasController::IsAskingToQuit() const {
  return QuitConfirmation && QuitConfirmation->gameObject().activeSelf();
}

void MainMenuCanvasController::UserRequestQuit() {
  if (QuitConfirmation) QuitConfirmation->gameObject().SetActive(true);
}

void MainMenuCanvasController::UserRequestCancelQuit() {
  if (QuitConfirmation) QuitConfirmation->gameObject().SetActive(false);
}

// Does not ask whether the question is open; Update tests that before calling.
void MainMenuCanvasController::UserRequestConfirmQuit() {
  engine::Log::Message("Quitting at the player's request.");
  engine::RequestQuit();
}

void MainMenuCanvasController::Update() {
  // Keys are ignored until the menu is fully revealed, and again once it is hiding.
  if (reveal() != 1) return;
  // Esc toggles the question. It is tested before Return, so if both go down in one frame with the
  // question open, the question closes and the game goes on.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    if (IsAskingToQuit()) UserRequestCancelQuit();
    else UserRequestQuit();
  } else if (IsAskingToQuit() && engine::Input::GetKeyDown(engine::KeyCode::Return)) {
    UserRequestConfirmQuit();
  }
}

}  // namespace Corvane::Dueling::CanvasControllers

// The requests are registered by name so that they can be invoked without a C++ call; renaming a
// method changes the name it is registered under.
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController,
                          UserRequestSwitchToGameplayViewState);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController,
                          UserRequestSwitchToStoreViewState);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController,
                          UserRequestSwitchToGameSettingsViewState);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController, ResetGame);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController, UserRequestQuit);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController, UserRequestConfirmQuit);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::MainMenuCanvasController, UserRequestCancelQuit);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::MainMenuCanvasController, "MainMenuCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::MainMenuCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::MainMenuCanvasController;
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("GameplayViewState", &S::GameplayViewState)
                                .Field("StoreViewState", &S::StoreViewState)
                                .Field("GameSettingsViewState", &S::GameSettingsViewState)
                                .Field("QuitConfirmation", &S::QuitConfirmation);
                          });
