#pragma once
// The store shown at the start of every level: damage and accuracy upgrades, one level at a time at a price
// that grows with the level, and the button that starts the duel. Levels and the wallet are the stored
// progress; buttons are judged when the store is shown and after each purchase.
//
// The start button works once per showing: its first press disarms it, and so does Hide, so a press while the
// store animates away cannot start the countdown again in the middle of a duel.
#include <string>

#include "engine/core/ref.h"
#include "game/shell/view_state_canvas_controller.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class IngameStoreCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  std::string RevealParameterName = "Reveal";
  engine::Ref<engine::Animator> AnimationController;
  engine::Ref<engine::Button> IncrementDamageMultiplierButton;
  engine::Ref<engine::Button> IncrementAccuracyMultiplierButton;
  engine::Ref<engine::Image> DamageUpgradeImage;
  engine::Ref<engine::Image> AccuracyUpgradeImage;
  engine::Ref<engine::Text> DamageUpgradeText;
  engine::Ref<engine::Text> AccuracyUpgradeText;
  engine::Ref<engine::Text> DamageUpgradePriceText;
  engine::Ref<engine::Text> AccuracyUpgradePriceText;

  IngameStoreCanvasController() { VisibleAtViewStateActivation = true; }

  static int ComputeDamageUpgradeCost();
  static int ComputeAccuracyUpgradeCost();

  void UserRequestIncrementDamageMultiplierLevel();
  void UserRequestIncrementAccuracyMultiplierLevel();
  void UserRequestStartDueling();
  void HideCompleted();

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void Hide() override;

  bool isControlsEnabled() const { return _isControlsEnabled; }

 private:
  void Listen(bool on);  // the one list of what the screen hears while enabled
  void RefreshTexts();
  void RefreshButtons();
  bool _isControlsEnabled = false;
  int m_reveal = 0;  // the reveal parameter as last set
};

}  // namespace Corvane::Dueling::CanvasControllers
