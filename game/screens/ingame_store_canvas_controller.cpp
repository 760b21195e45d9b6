/*
 * Sells damage and accuracy upgrades for the stored coins and starts the level on request.
 * Enabling subscribes to the show and hide events and fills the labels; showing arms the start
 * button and judges the purchase buttons. A purchase goes through Buy, then refreshes buttons and
 * labels and raises MoneySpent with the amount paid. Starting raises StartLevel and then hides the
 * store. Levels, prices and the wallet are read from the stored progress each time instead of
 * being cached here, so what is displayed is only as fresh as the last refresh.
 */
#include "game/screens/ingame_store_canvas_controller.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/duel_events.h"
#include "game/progress/player_progress.h"
#include "game/screens/aiming_bar.h"
#include "game/screens/reveal.h"
#include "game/screens/screen_events.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

constexpr float BUY_PULSE_SCALE = 1.3f;
constexpr float BUY_PULSE_DURATION = 0.2f;  // s

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Jumps the image to 1.3 times normal size and tweens it back over 0.2 s. It ends at scale 1
// whatever scale it had before.
void Pulse(const engine::Ref<engine::Image>& image) {
  if (!image) return;
  image->transform().SetLocalScale(engine::Vector3(BUY_PULSE_SCALE));
  engine::Tween::Scale(image->transform(), engine::Vector3(1.0f), BUY_PULSE_DURATION);
}

// One purchase: pays the price of the next level from the wallet and stores the level, or does nothing.
// The coins paid and the level bought are one change of the store, so no crash can keep one without the other,
// and a moment a player would hate to lose, so the store is made durable once both are written.
template <class GetLevel, class SetLevel>
int Buy(GetLevel getLevel, SetLevel setLevel, int price) {
  // A wallet equal to the price is enough: at a price of 50, 50 coins buy and 49 return -1 with
  // nothing written. Failure is negative so that it cannot be mistaken for an amount paid.
  if (PlayerProgress::GetPlayerWealth() < price) return -1;
  {
    // The braces end the group before the checkpoint below, so the checkpoint comes after the
    // whole change and not in the middle of it.
    engine::ChangeGroup purchase(engine::Prefs::CurrentShared());
    PlayerProgress::DecrementPlayerWealth(price);
    // The price has to be computed before this line, as the callers do, because it depends on the
    // level being raised here.
    setLevel(getLevel() + 1);
  }
  engine::Prefs::Current().Checkpoint();
  return price;
}

}  // namespace

// Works from the level owned now, so the result is the price of the next step and changes as soon
// as a purchase has stored its level.
int IngameStoreCanvasController::ComputeDamageUpgradeCost() {
  return AimingBar::UpgradePrice(PlayerProgress::GetCurrentDamageUpgradeLevel(),
                                 PlayerProgress::DAMAGE_UPGRADE_BASE_PRICE,
                                 PlayerProgress::DAMAGE_UPGRADE_COST_INCREMENT);
}

int IngameStoreCanvasController::ComputeAccuracyUpgradeCost() {
  return AimingBar::UpgradePrice(PlayerProgress::GetCurrentAccuracyUpgradeLevel(),
                                 PlayerProgress::ACCURACY_UPGRADE_BASE_PRICE,
                                 PlayerProgress::ACCURACY_UPGRADE_COST_INCREMENT);
}

void IngameStoreCanvasController::OnEnable() {
  ViewStateCanvasController::OnEnable();
  // Cleared after the base call, so being enabled does not arm the start button; it takes a later
  // Show to do that.
  _isControlsEnabled = false;
  Listen(true);
  RefreshTexts();
}

void IngameStoreCanvasController::OnDisable() { Listen(false); }

void IngameStoreCanvasController::Listen(bool on) {
  // The flag decides whether the same lines subscribe or unsubscribe, so an event added here is
  // also released on disable.
  Core::Subscriptions each(on);
  each(DuelEvents::ShowIngameStoreCanvas, this, &IngameStoreCanvasController::Show);
  each(DuelEvents::HideIngameStoreCanvas, this, &IngameStoreCanvasController::Hide);
}

void IngameStoreCanvasController::Show() {
  // Activation comes first: if it enables the component, OnEnable clears the armed flag, and
  // arming before it would be lost.
  gameObject().SetActive(true);
  _isControlsEnabled = true;
  RefreshButtons();
  RefreshTexts();
  m_reveal = 1;
  SetReveal(AnimationController.Get(), RevealParameterName, 1);
}

void IngameStoreCanvasController::Hide() {
  // Disarmed ahead of the early return, so even a hide that changes nothing else stops the start
  // button.
  _isControlsEnabled = false;
  // With an animator assigned but its reveal object not active, the hide ends here and m_reveal
  // keeps its value. Without any animator it goes on and deactivates the object.
  if (!IsRevealObjectActive(AnimationController.Get()) && AnimationController) return;
  m_reveal = 0;
  SetReveal(AnimationController.Get(), RevealParameterName, 0);
  // The reveal switches at once, so its hide animation has ended here.
  HideCompleted();
}

void IngameStoreCanvasController::HideCompleted() {
  // This is also registered as an operation and can be called apart from Hide. The check keeps
  // such a call from closing a store that has been shown again, since Show has put m_reveal back
  // to 1.
  if (m_reveal != 1) gameObject().SetActive(false);
}

void IngameStoreCanvasController::RefreshTexts() {
  SetText(DamageUpgradeText, fmt::format("{}%", PlayerProgress::GetCurrentDamageUpgradeLevel()));
  SetText(AccuracyUpgradeText, fmt::format("{}%", PlayerProgress::GetCurrentAccuracyUpgradeLevel()));
  SetText(DamageUpgradePriceText, fmt::format("${}", ComputeDamageUpgradeCost()));
  SetText(AccuracyUpgradePriceText, fmt::format("${}", ComputeAccuracyUpgradeCost()));
}

void IngameStoreCanvasController::RefreshButtons() {
  const int wallet = PlayerProgress::GetPlayerWealth();
  // Uses the same bound as Buy, so a button is enabled exactly when the wallet just read would
  // cover the purchase.
  if (IncrementDamageMultiplierButton) IncrementDamageMultiplierButton->SetInteractable(wallet >= ComputeDamageUpgradeCost());
  if (IncrementAccuracyMultiplierButton)
    IncrementAccuracyMultiplierButton->SetInteractable(wallet >= ComputeAccuracyUpgradeCost());
}

void IngameStoreCanvasController::UserRequestIncrementDamageMultiplierLevel() {
  const int paid = Buy(PlayerProgress::GetCurrentDamageUpgradeLevel, PlayerProgress::SetCurrentDamageMultiplierLevel,
                       ComputeDamageUpgradeCost());
  if (paid < 0) return;
  Pulse(DamageUpgradeImage);
  // Both buttons are judged again because they share one wallet: paying for damage can put
  // accuracy out of reach.
  RefreshButtons();
  RefreshTexts();
  Core::Raise(ScreenEvents::MoneySpent, paid);
}

void IngameStoreCanvasController::UserRequestIncrementAccuracyMultiplierLevel() {
  const int paid = Buy(PlayerProgress::GetCurrentAccuracyUpgradeLevel,
                       PlayerProgress::SetCurrentAccuracyMultiplierLevel, ComputeAccuracyUpgradeCost());
  if (paid < 0) return;
  Pulse(AccuracyUpgradeImage);
  RefreshButtons();
  RefreshTexts();
  Core::Raise(ScreenEvents::MoneySpent, paid);
}

void IngameStoreCanvasController::UserRequestStartDueling() {
  if (!_isControlsEnabled) return;
  _isControlsEnabled = false;  // one start per showing
  // The flag is already down, so a handler of this event that led back into this method would be
  // refused.
  Core::Raise(DuelEvents::StartLevel);
  Hide();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::IngameStoreCanvasController,
                          UserRequestIncrementDamageMultiplierLevel);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::IngameStoreCanvasController,
                          UserRequestIncrementAccuracyMultiplierLevel);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::IngameStoreCanvasController, UserRequestStartDueling);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::IngameStoreCanvasController, HideCompleted);

// Only the public fields are described here. The armed flag and m_reveal are run-time state, set
// by OnEnable, Show and Hide.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::IngameStoreCanvasController,
                          "IngameStoreCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::IngameStoreCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::IngameStoreCanvasController;
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>()
                                .Field("RevealParameterName", &S::RevealParameterName)
                                .Field("AnimationController", &S::AnimationController)
                                .Field("IncrementDamageMultiplierButton", &S::IncrementDamageMultiplierButton)
                                .Field("IncrementAccuracyMultiplierButton", &S::IncrementAccuracyMultiplierButton)
                                .Field("DamageUpgradeImage", &S::DamageUpgradeImage)
                                .Field("AccuracyUpgradeImage", &S::AccuracyUpgradeImage)
                                .Field("DamageUpgradeText", &S::DamageUpgradeText)
                                .Field("AccuracyUpgradeText", &S::AccuracyUpgradeText)
                                .Field("DamageUpgradePriceText", &S::DamageUpgradePriceText)
                                .Field("AccuracyUpgradePriceText", &S::AccuracyUpgradePriceText);
                          });
