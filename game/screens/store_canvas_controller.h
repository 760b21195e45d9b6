#pragma once
// The store screen of the menus: what the player has (wallet, gun, upgrades, the reward chest's progress) and
// where more comes from, and a way back to the main menu (its back button, or Esc). Nothing is sold here.
#include <string>

#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Text;
}

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class StoreCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;
  engine::Ref<engine::Text> NoteText;  // the account, written at every showing

  // The account from the stored progress: wallet, gun and rounds, upgrade levels (1 % each), chest share.
  static std::string Account(int wallet, const std::string& gun, int rounds, int damageLevel, int accuracyLevel,
                             float chestProgress);

  void UserRequestGoBackToMainMenu();

  void OnEnable() override;
  void Update() override;
  // Without animation: shown by activating, hidden by deactivating.
  void Show() override;
  void Hide() override;
};

}  // namespace Corvane::Dueling::CanvasControllers
