/*
 * Presents the result of a won level and decides where the player goes next. OnEnable clears the
 * once-a-level reward flag, and Show then writes the summary and starts the chest bar filling.
 * Update keeps the extra-coins offer current and compares the wallet with m_summaryWallet, so
 * coins paid by a late advert callback reach the summary without a direct call. Continuing leads
 * either to the chest screen or to the next level, which is prepared before the transition starts.
 */
#include "game/screens/level_success_canvas_controller.h"

#include <algorithm>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/actor_events.h"
#include "game/duel/dueling_game.h"
#include "game/progress/player_progress.h"
#include "game/screens/back_key.h"
#include "game/screens/gameplay_entry.h"
#include "game/screens/result_texts.h"
#include "game/screens/rewarded_offer.h"
#include "game/screens/screen_events.h"
#include "game/services/ad_manager.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_progression.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

void LevelSuccessCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  // Cleared before Show, because RefreshSummary reads the flag to choose between the single and
  // the doubled coins.
  m_multipliedRewardTaken = false;
  Show();
}

// A result of 0 means there is nothing to offer, and both callers test for it. A negative bounty
// is raised to 0, so the reward can never take coins away.
int LevelSuccessCanvasController::MultipliedRewardCoins() const {
  if (m_multipliedRewardTaken) return 0;
  const Controlling::Core::IProgression* progression = Progression();
  const auto* game = progression ? dynamic_cast<const DuelingGame*>(progression->CurrentGame()) : nullptr;
  return game ? std::max(0, game->CollectedLevelBounty) : 0;
}

void LevelSuccessCanvasController::ShowMultipliedRewardOffer() {
  if (!MultipliedRewardButton) return;
  const int coins = MultipliedRewardCoins();
  // The offer is worked out afresh each frame because the advert's state can change while the
  // screen stands still. It is withdrawn while a rewarded advert plays.
  const bool offered = coins > 0 && !RewardedAdvertShowing() && RewardOnOffer(WhenAdvertsRemoved::ShowAdvertAnyway);
  // Called every frame, so the button is switched only when its state differs.
  if (MultipliedRewardButton->gameObject().activeSelf() != offered) MultipliedRewardButton->gameObject().SetActive(offered);
  if (offered && MultipliedRewardText) MultipliedRewardText->text = "x2 COINS: +$" + std::to_string(coins);
}

void LevelSuccessCanvasController::UserRequestGetMultipliedReward() {
  // The amount is fixed here and captured by value: by the time the advert is earned, the current
  // game may belong to another level. The conditions of the offer are tested again, since this
  // request is also registered as an operation and does not depend on the button being visible.
  const int coins = MultipliedRewardCoins();
  Controlling::Actions::RewardSystem* rewards = RewardOnOffer(WhenAdvertsRemoved::ShowAdvertAnyway);
  if (coins <= 0 || !rewards || RewardedAdvertShowing()) return;
  // The callback can outlive the screen, so it holds a Ref and checks it instead of using `this`.
  engine::Ref<LevelSuccessCanvasController> self = this;
  rewards->SendMultipleCoinGiftRewardRequest(coins, RewardAction([self, coins] {
    LevelSuccessCanvasController* screen = self.Get();
    if (screen) {
      if (screen->m_multipliedRewardTaken) return;
      screen->m_multipliedRewardTaken = true;
    }
    // Earned is earned: the coins are paid even when the player has already gone on.
    PlayerProgress::IncrementPlayerWealth(coins);
    // Raised after the wallet has grown, because listeners such as the progress strip read the
    // stored wallet and not the amount passed.
    Core::Raise(ActorEvents::MoneyEarned, coins);
    engine::Log::Message("Multiplied reward: " + std::to_string(coins) + " coins");
  }));
  ShowMultipliedRewardOffer();
  // Covers a reward paid within the request itself: the summary is then right at once and not a
  // frame later.
  if (PlayerProgress::GetPlayerWealth() != m_summaryWallet) RefreshSummary();
}

void LevelSuccessCanvasController::RefreshSummary() {
  const int wallet = PlayerProgress::GetPlayerWealth();
  // Stored before the SummaryText check; otherwise a screen without that text would find a
  // difference in every Update and refresh each frame.
  m_summaryWallet = wallet;
  if (!SummaryText) return;
  const Controlling::Core::IProgression* progression = Progression();
  const auto* game = progression ? dynamic_cast<const DuelingGame*>(progression->CurrentGame()) : nullptr;
  if (!game) {
    SummaryText->text = "Wallet $" + std::to_string(wallet);
    return;
  }
  // The coins of a doubled reward count as earned by the level.
  const int coins = game->CollectedLevelBounty * (m_multipliedRewardTaken ? 2 : 1);
  // A bounty of 40 reads as 40, or as 80 once the reward is taken. A game was found through
  // progression, so progression needs no check of its own here.
  SummaryText->text = ResultTexts::LevelSummary(coins, game->CollectedLevelReputation,
                                                progression->GetReputationToPassCurrentLevel(), wallet);
}

void LevelSuccessCanvasController::Show() {
  RevealedCanvasController::Show();
  RefreshSummary();
  if (!ProgressBar) return;
  engine::Image* bar = ProgressBar.Get();
  // Show can run again while an earlier fill is still waiting or running, and two tweens would
  // then write the same bar.
  engine::Tween::Kill(bar);
  const float progress = PlayerProgress::GetRewardProgress();
  if (progress == 0.0f) {
    bar->SetFillAmount(0.0f);
    return;
  }
  // The fill starts from whatever the bar shows now, not from 0. Stored progress may exceed 1, so
  // 1.2 fills to 1. SetTarget ties the tween to the bar, which is what lets Tween::Kill(bar) find
  // it.
  engine::Tween::To(bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                    std::clamp(progress, 0.0f, 1.0f), PROGRESS_FILL_DURATION)
      .SetDelay(PROGRESS_FILL_DELAY)
      .SetTarget(bar, "fillAmount");
}

void LevelSuccessCanvasController::UserRequestContinue() {
  Controlling::Core::IProgression* progression = Progression();
  if (!progression) {
    engine::Log::Warning(NO_GAME_TO_PLAY_MESSAGE);
    return;
  }
  // Both conditions matter: a full chest with no weapon left to give falls through to the next
  // level instead of opening an empty chest screen.
  if (PlayerProgress::GetRewardProgress() >= 1.0f && progression->IsThereWeaponToReward()) {
    if (ProgressBar) {
      // The delayed fill may not have finished; left alive, it would write over the zero set next.
      engine::Tween::Kill(ProgressBar.Get());
      ProgressBar->SetFillAmount(0.0f);
    }
    // This way returns without preparing a level, so the completed one stays current while the
    // chest screen shows.
    Core::Raise(ScreenEvents::ShowRewardClaimScreen);
    Hide();
    return;
  }
  // Turns an index into a count: index 4 means 5 completed levels.
  const int completedLevels = PlayerProgress::GetHighestCompletedLevelIndex() + 1;
  progression->PrepareNextLevel();
  // The advert manager is optional; without one the game goes straight on.
  if (auto* ads = Integration::AdManager::Instance()) ads->ShowInterstitialBetweenLevels(completedLevels);
  GoToGameplayThroughTransition(progression, GameplayViewState.Get(), "success screen");
}

void LevelSuccessCanvasController::UserRequestExitToMenu() {
  if (!MainMenuViewState) {
    engine::Log::Error("The success screen has no MainMenuViewState to go to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

void LevelSuccessCanvasController::Update() {
  ShowMultipliedRewardOffer();
  if (PlayerProgress::GetPlayerWealth() != m_summaryWallet) RefreshSummary();
  // Esc counts only while the screen is fully revealed and its view is active, so a key meant for
  // another screen does not leave this one.
  if (reveal() == 1 && OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) UserRequestExitToMenu();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController, UserRequestContinue);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController, UserRequestExitToMenu);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController,
                          UserRequestGetMultipliedReward);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController,
                          "LevelSuccessCanvasController",
                        [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::LevelSuccessCanvasController;
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("MainMenuViewState", &S::MainMenuViewState)
                                .Field("GameplayViewState", &S::GameplayViewState)
                                .Field("ContinueButton", &S::ContinueButton)
                                .Field("ProgressBar", &S::ProgressBar)
                                .Field("MultipliedRewardButton", &S::MultipliedRewardButton)
                                .Field("MultipliedRewardText", &S::MultipliedRewardText)
                                .Field("SummaryText", &S::SummaryText);
                          });
