#pragma once
// The store screen of the menus: for now only a way back to the main menu (its back button, or Esc).
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class StoreCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;

  void UserRequestGoBackToMainMenu();

  void OnEnable() override;
  void Update() override;
  // Without animation: shown by activating, hidden by deactivating.
  void Show() override;
  void Hide() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
