#pragma once
// The settings screen: sound and haptics toggles that apply and store at once, the remove-ads and
// restore-purchases buttons (nothing is sold here: they log that and say so on the screen), and a way back to the
// main menu (close or Esc). Each toggle says ON or OFF in words beside its box.
//
// The handlers are attached before the toggles are set from the stored options, so setting a toggle writes the
// same value back (sound on stores the volume 1.0).
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine
namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class GameSettingsCanvasController : public RevealedCanvasController {
 public:
  static constexpr const char* REMOVE_ADS_MESSAGE = "Purchasing remove ads is not implemented yet";
  static constexpr const char* RESTORE_PURCHASES_MESSAGE = "Restoring purchases is not implemented yet";
  static constexpr const char* ADS_REMOVED_STATUS = "Adverts are removed.";
  static constexpr const char* NOT_OFFERED_STATUS = "Removing adverts is not offered in this version.";
  static constexpr const char* NO_PURCHASES_STATUS = "Purchases are not available in this version.";
  static constexpr const char* NOTHING_TO_RESTORE_STATUS = "No purchases to restore in this version.";

  engine::Ref<engine::Toggle> HapticToggle;
  engine::Ref<engine::Toggle> AudioToggle;
  engine::Ref<engine::Toggle> LargeUiToggle;  // the duel's markers, words and health bars drawn larger
  engine::Ref<engine::Button> RemoveAdsButton;
  engine::Ref<engine::Button> RestorePurchasesButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;
  engine::Ref<engine::Text> HapticStateText;  // "ON" / "OFF"
  engine::Ref<engine::Text> AudioStateText;
  engine::Ref<engine::Text> LargeUiStateText;
  engine::Ref<engine::Text> StatusText;       // what the purchase buttons did

  void OnHapticToggled(bool value);
  void OnAudioToggled(bool value);
  void OnLargeUiToggled(bool value);
  void OnRemoveAds();
  void OnRestorePurchases();
  void OnCloseButton();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowStates();
};

}  // namespace Corvane::Dueling::CanvasControllers
