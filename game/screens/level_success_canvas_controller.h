#pragma once
// The screen of a completed level: the reward-chest progress, continue and a way to the main menu (its button
// or Esc). Continue opens the chest screen when the chest is full and a reward weapon is left, otherwise it
// prepares the next level and goes to the gameplay view.
//
// The stored chest progress is left as it is when the chest opens: the chest screen zeroes it when the reward is
// collected or declined, so quitting while the chest shows loses nothing (the chest opens again next time).
//
// The multiplied reward: the coins the level paid, paid once more for a rewarded advert. Its button shows only
// while an advert can be shown and the level paid something, and the coins come (once a level) when the advert
// has earned them. Going on to the next level shows an interstitial between the levels where one is due.
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Button;
class Image;
class Text;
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
  engine::Ref<engine::Button> MultipliedRewardButton;  // shown while the multiplied reward is on offer
  engine::Ref<engine::Text> MultipliedRewardText;      // "x2 COINS: +$N"
  engine::Ref<engine::Text> SummaryText;               // the coins, reputation and wallet of the level

  void UserRequestContinue();
  void UserRequestExitToMenu();
  void UserRequestGetMultipliedReward();

  void OnEnable() override;
  void Update() override;
  void Show() override;

  // The coins the multiplied reward pays: what the level paid, once more; 0 once taken or without a level.
  int MultipliedRewardCoins() const;

 private:
  void ShowMultipliedRewardOffer();
  void RefreshSummary();

  int m_summaryWallet = -1;  // the wallet the summary was written with: a paid reward rewrites it

  bool m_multipliedRewardTaken = false;  // for the level this screen shows
};

}  // namespace Corvane::Dueling::CanvasControllers
