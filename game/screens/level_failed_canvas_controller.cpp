/*
 * Tells the player why the duel was lost and offers three ways on: retry the level, continue the
 * same duel, or leave for the main menu. Enabling counts the gang members still standing to word
 * the reason. Retry and continue enter the gameplay view directly, after resetting the level or
 * just the current duel, while leaving goes through the transition view. Continue may have to wait
 * for a rewarded advert; one flag then holds back further requests until the reward arrives, the
 * advert is gone or the screen is disabled.
 */
#include "game/screens/level_failed_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"
#include "game/actors/actor_controller.h"
#include "game/duel/dueling_game.h"
#include "game/screens/back_key.h"
#include "game/screens/duel_view_states.h"
#include "game/screens/gameplay_entry.h"
#include "game/screens/result_texts.h"
#include "game/screens/rewarded_offer.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/i_game.h"
#include "game/shell/i_progression.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

// Switches the view's own scene to it without the transition view. The framing step of
// GoToGameplayThroughTransition is skipped too, so the view keeps the camera parameters it already
// has.
void EnterDirectly(Controlling::Core::ViewState& view) {
  if (ApplicationScene* scene = view.Scene.Get()) scene->SetViewState(&view);
  else engine::Log::Error("No current scene to enter " + view.Name + " in.");
}

}  // namespace

void LevelFailedCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  Show();
  // The gang of the lost duel is still the current one: its members alive and armed are those that stood.
  int standing = 0, members = 0;
  Controlling::Core::IProgression* progression = Progression();
  // With no progression, no game or a game of another kind the cast gives null, and both counts
  // stay 0.
  if (auto* duel = dynamic_cast<DuelingGame*>(progression ? progression->CurrentGame() : nullptr))
    for (ActorController* member : duel->GetCurrentGangMembers()) {
      if (!member) continue;
      ++members;
      // Adds 1 for an active member and 0 for the rest: active, inactive, active gives 2 standing
      // of 3. Null entries count in neither number.
      standing += member->IsActive();
    }
  if (ReasonText) ReasonText->text = ResultTexts::FailureReason(standing, members);
  if (HintText) HintText->text = ResultTexts::FAILURE_HINT;
}

void LevelFailedCanvasController::UserRequestRetryLevel() {
  Controlling::Core::IGame* game = CurrentGameOrRefuse(Progression());
  if (!game) return;
  // Tested before the reset, so a screen with no view to go to leaves the level as it was.
  if (!GameplayViewState) {
    engine::Log::Error("The failure screen has no GameplayViewState to go to.");
    return;
  }
  game->ResetLevel();
  GameplayViewState->TargetCameraParameters->DistanceEasing = false;
  EnterDirectly(*GameplayViewState);
}

void LevelFailedCanvasController::UserRequestDiscardProgressAndExitToMenu() {
  // Unlike on retry, a missing game does not stop the player: the refusal is logged and the way to
  // the menu goes on.
  if (Controlling::Core::IGame* game = CurrentGameOrRefuse(Progression())) game->ResetLevel();
  if (!MainMenuViewState) {
    engine::Log::Error("The failure screen has no MainMenuViewState to go to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

void LevelFailedCanvasController::OnDisable() {
  // The wait ends with the screen, so the next enabling starts with continue free to be asked for.
  m_waitingForAdvert = false;
  RevealedCanvasController::OnDisable();
}

void LevelFailedCanvasController::UserRequestWatchAdToContinue() {
  if (m_waitingForAdvert) return;
  // Game and view are checked before the advert is requested, so nobody watches one for a duel
  // that could not be entered.
  if (!CurrentGameOrRefuse(Progression())) return;
  if (!GameplayViewState) {
    engine::Log::Error("The failure screen has no GameplayViewState to go to.");
    return;
  }
  Controlling::Actions::RewardSystem* rewards = RewardOnOffer(WhenAdvertsRemoved::GrantAtOnce);
  // No reward system means there is nothing to wait for, and the duel continues at once.
  if (!rewards) {
    ContinueCurrentDuel();
    return;
  }
  // Raised before the request: if the reward were granted within that call, raising the flag
  // afterwards would leave it up with nothing to wait for.
  m_waitingForAdvert = true;
  // The callback holds a Ref instead of a bare pointer because the reward can arrive after this
  // screen has gone.
  engine::Ref<LevelFailedCanvasController> self = this;
  rewards->UnlockLevelRewardRequest(RewardAction([self] {
    LevelFailedCanvasController* screen = self.Get();
    // The owning view must still be active as well, or a late reward would pull the player out of
    // whatever view they have moved to.
    if (!screen || !screen->OwnerViewState || !screen->OwnerViewState->IsActive()) {
      engine::Log::Warning("The continue was earned after the failure screen had gone; there is no duel to resume.");
      return;
    }
    screen->m_waitingForAdvert = false;
    screen->ContinueCurrentDuel();
  }));
}

void LevelFailedCanvasController::ContinueCurrentDuel() {
  Controlling::Core::IGame* game = CurrentGameOrRefuse(Progression());
  // Checked again here because game and view may have changed while the advert was running.
  if (!game || !GameplayViewState) return;
  auto* duel = dynamic_cast<DuelingGame*>(game);
  auto* gameplay = dynamic_cast<DuelingGameGameplayViewState*>(GameplayViewState.Get());
  if (duel && gameplay) {
    duel->ResetCurrentDuel();
    // Must come before the view is entered below, since the request applies to its next entry.
    gameplay->ResumeCurrentDuelOnNextEntry();
  } else {
    // Another game, or a plain gameplay view, has no duel to resume: it starts over as on retry.
    game->ResetLevel();
  }
  EnterDirectly(*GameplayViewState);
}

void LevelFailedCanvasController::Update() {
  // An advert that closed without its reward, or failed to show, leaves continue free to be asked again.
  if (m_waitingForAdvert && !RewardedAdvertShowing()) m_waitingForAdvert = false;
  // The back key acts as the exit button, but only while the owning view is active, so it cannot
  // discard the level from behind another view.
  if (OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) UserRequestDiscardProgressAndExitToMenu();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelFailedCanvasController, UserRequestRetryLevel);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelFailedCanvasController,
                          UserRequestDiscardProgressAndExitToMenu);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelFailedCanvasController,
                          UserRequestWatchAdToContinue);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::LevelFailedCanvasController,
                          "LevelFailedCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::LevelFailedCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::LevelFailedCanvasController;
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("GameplayViewState", &S::GameplayViewState)
                                .Field("MainMenuViewState", &S::MainMenuViewState)
                                .Field("ReasonText", &S::ReasonText)
                                .Field("HintText", &S::HintText);
                          });
