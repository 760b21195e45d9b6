#pragma once
// The reward chest: opened by the success screen's "ShowRewardClaimScreenEvent" while the success view is
// current. A tap opens it and reveals the reward weapon; collect makes that weapon the player's (the next level
// equips it), no-thanks declines it; either way the chest progress is zeroed and the next level starts.
// Declining leaves the reward offered but unclaimed, so a later chest offers it again.
//
// Entering the success view shows every canvas of the view; for this one that only activates it (it listens
// from then on): the chest itself opens on the event.
#include <string>

#include "engine/content/definition.h"
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling {
class WeaponDefinition;
}

namespace Corvane::Dueling::CanvasControllers {

class ChestRewardCanvasController : public RevealedCanvasController {
 public:
  std::string RevealRewardParameterName = "RevealReward";
  engine::Ref<engine::Text> TapToOpenText;
  engine::Ref<engine::Image> RewardImage;
  engine::Ref<engine::Text> RewardNameText;         // the weapon's name under its picture
  engine::Ref<engine::RectTransform> RewardPanel;   // shown once the chest is opened
  engine::Ref<engine::Button> ContinueButton;       // collect, then the next level
  engine::Ref<engine::Button> NoThanksButton;       // decline, then the next level
  engine::Ref<engine::Button> TapToOpenButton;
  engine::Ref<Controlling::Core::ViewState> GameplayViewState;

  void UserRequestRevealReward();
  void UserRequestCollectReward();
  void UserRequestSkipReward() {}
  void UserRequestContinue();

  // The chest opens: the reward weapon is chosen, shown and recorded as offered.
  void ShowReward();
  bool IsRewardShown() const { return m_rewardShown; }
  const WeaponDefinition* rewardWeaponDefinition() const { return m_reward.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void Hide() override;

 private:
  void Listen(bool on);  // the one list of what the screen hears while enabled
  void CloseChest();  // the chest and its reward hidden, the canvas still listening
  void SetRevealRewardValue(int value);
  engine::AssetRef<WeaponDefinition> m_reward;
  bool m_rewardShown = false;
};

}  // namespace Corvane::Dueling::CanvasControllers
