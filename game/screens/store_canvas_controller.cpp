#include "game/screens/store_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "game/screens/back_key.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

void StoreCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  Show();
}

void StoreCanvasController::Show() { gameObject().SetActive(true); }
void StoreCanvasController::Hide() { gameObject().SetActive(false); }

void StoreCanvasController::UserRequestGoBackToMainMenu() {
  if (!MainMenuViewState) {
    engine::Log::Error("The store screen has no MainMenuViewState to go back to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

void StoreCanvasController::Update() {
  if (OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) UserRequestGoBackToMainMenu();
}

}  // namespace Corvane::Dueling::CanvasControllers

DUEL_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::StoreCanvasController, UserRequestGoBackToMainMenu);
DUEL_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::StoreCanvasController, "StoreCanvasController",
                        [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::StoreCanvasController>& t) {
                          t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>().Field(
                              "MainMenuViewState",
                              &Corvane::Dueling::CanvasControllers::StoreCanvasController::MainMenuViewState);
                        });
