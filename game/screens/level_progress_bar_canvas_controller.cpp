/*
 * Keeps a level's strip in step with the game. Show writes the level numbers and the wallet, while
 * Update redraws the fill and the star each frame from the duel game held in m_Game, looking that
 * game up again whenever the reference no longer yields one. Money events, heard between OnEnable
 * and OnDisable, rewrite and pulse the wallet in between. The registrations at the end give the
 * type system both components and the one operation that can be invoked by name.
 */
#include "game/screens/level_progress_bar_canvas_controller.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/actor_events.h"
#include "game/duel/dueling_game.h"
#include "game/progress/player_progress.h"
#include "game/screens/aiming_bar.h"
#include "game/screens/level_progress_bar.h"
#include "game/screens/reveal.h"
#include "game/screens/screen_events.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_progression.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {
constexpr float PULSE_SCALE = 1.3f;
constexpr float PULSE_DURATION = 0.1f;  // s
}  // namespace

void LevelProgressBarCanvasController::OnEnable() {
  ViewStateCanvasController::OnEnable();
  Listen(true);
}

void LevelProgressBarCanvasController::OnDisable() { Listen(false); }

// The same list serves both directions: `on` decides whether the handlers are added or removed, so
// an event added here is also dropped again in OnDisable.
void LevelProgressBarCanvasController::Listen(bool on) {
  Core::Subscriptions each(on);
  each(ScreenEvents::MoneySpent, this, &LevelProgressBarCanvasController::UpdateAccountBalanceText);
  each(ActorEvents::MoneyEarned, this, &LevelProgressBarCanvasController::UpdateAccountBalanceText);
}

void LevelProgressBarCanvasController::Show() {
  ViewStateCanvasController::Show();
  Controlling::Core::IProgression* progression = Progression();
  // Without a progression the strip still shows a valid pair, 1 and 2.
  const int level = progression ? progression->GetCurrentLevelNo() : 1;
  if (LeftLevel) LeftLevel->text = std::to_string(level);
  // Level 7 shows 7 and 8. At INT32_MAX adding one would overflow a signed int, so both labels
  // show the same number.
  if (RightLevel) RightLevel->text = std::to_string(level == INT32_MAX ? level : level + 1);
  gameObject().SetActive(true);
  // Written directly and not through UpdateAccountBalanceText, so that showing the strip does not
  // pulse the coin.
  if (AccountBalanceText) AccountBalanceText->text = "$" + std::to_string(PlayerProgress::GetPlayerWealth());
  SetReveal(AnimationController.Get(), RevealParameterName, 1);
  // With a game already found the bar is right at once; otherwise Update finds the game first and
  // draws a frame later.
  if (Game()) RefreshBar();
}

void LevelProgressBarCanvasController::Hide() {
  // With an animator whose reveal object is already inactive there is nothing left to hide.
  // Without an animator the call goes on and still deactivates the object.
  if (AnimationController && !IsRevealObjectActive(AnimationController.Get())) return;
  SetReveal(AnimationController.Get(), RevealParameterName, 0);
  HideCompleted();  // the reveal switches at once
}

void LevelProgressBarCanvasController::HideCompleted() { gameObject().SetActive(false); }

// A dynamic_cast of null gives null, so an empty reference and a component of another type both
// read as no game.
DuelingGame* LevelProgressBarCanvasController::Game() const { return dynamic_cast<DuelingGame*>(m_Game.Get()); }

void LevelProgressBarCanvasController::Update() {
  if (!Game()) {
    Controlling::Core::IProgression* progression = Progression();
    m_Game = progression ? dynamic_cast<DuelingGame*>(progression->CurrentGame()) : nullptr;
    return;
  }
  RefreshBar();
}

void LevelProgressBarCanvasController::RefreshBar() {
  DuelingGame* game = Game();
  Controlling::Core::IProgression* progression = Progression();
  if (!game || !Bar) return;
  const float required = progression ? static_cast<float>(progression->GetReputationToPassCurrentLevel()) : 0.0f;
  // The running duel's reputation is added to what the level has banked, so the bar moves during a
  // duel and not just between duels.
  Bar->SetFillAmount(AimingBar::ReputationFill(game->CollectedLevelReputation + game->CollectedDuelReputation, required));
  engine::RectTransform* bar = Bar->rectTransform();
  if (Star && bar) {
    const engine::Rect r = bar->rect();
    // The star follows the fill in the bar's rect coordinates: with x = -100, width 200 and a fill
    // of 0.25 it sits at -50. The fill is read back from the bar, so star and bar cannot disagree.
    Star->transform().SetLocalPosition(engine::Vector3(r.x + r.width * Bar->fillAmount(), 0.0f, 0.0f));
  }
}

// The amount the events carry is ignored and the stored wallet read again, so one handler serves
// earning and spending. The wallet must therefore be changed before either event is raised.
void LevelProgressBarCanvasController::UpdateAccountBalanceText(int) {
  if (AccountBalanceText) AccountBalanceText->text = "$" + std::to_string(PlayerProgress::GetPlayerWealth());
  if (!AccountBalanceImage) return;
  AccountBalanceImage->transform().SetLocalScale(engine::Vector3(PULSE_SCALE));
  engine::Tween::Scale(AccountBalanceImage->transform(), engine::Vector3(1.0f), PULSE_DURATION);
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::LevelProgressBarCanvasController, HideCompleted);

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::LevelProgressBar, "LevelProgressBar",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::LevelProgressBar>& t) {
                            using B = Corvane::Dueling::CanvasControllers::LevelProgressBar;
                            t.Field("Indicator", &B::Indicator)
                                .Field("ProgressBar", &B::ProgressBar)
                                .Field("Left", &B::Left)
                                .Field("Right", &B::Right);
                          });
ENGINE_REGISTER_COMPONENT(
    Corvane::Dueling::CanvasControllers::LevelProgressBarCanvasController, "LevelProgressBarCanvasController",
    [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::LevelProgressBarCanvasController>& t) {
      using C = Corvane::Dueling::CanvasControllers::LevelProgressBarCanvasController;
      t.Base<Corvane::Controlling::Core::ViewStateCanvasController>()
          .Field("LeftLevel", &C::LeftLevel)
          .Field("RightLevel", &C::RightLevel)
          .Field("Bar", &C::Bar)
          .Field("Star", &C::Star)
          .Field("RevealParameterName", &C::RevealParameterName)
          .Field("AnimationController", &C::AnimationController)
          .Field("AccountBalanceImage", &C::AccountBalanceImage)
          .Field("AccountBalanceText", &C::AccountBalanceText);
    });
