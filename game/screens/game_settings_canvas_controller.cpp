/*
 * Keeps the player's stored options and the settings widgets in step. OnEnable attaches the
 * handlers and loads the toggles from PlayerProgress; a toggle event then writes its value back,
 * and ShowStates renews the words beside the boxes. The close button and the back key both end in
 * OnCloseButton, which hands over to the main menu view. Widgets are optional: an empty reference
 * is skipped, so a layout may leave one out.
 */
#include "game/screens/game_settings_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/feedback/audio_manager.h"
#include "game/progress/player_progress.h"
#include "game/screens/back_key.h"
#include "game/shell/constants.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

using S = GameSettingsCanvasController;
using ToggleListener = engine::UiEvent<bool>::Listener;
using ClickListener = engine::UiEvent<>::Listener;

}  // namespace

// The status line is chosen in order: the RemoveAds constant wins, a stored purchase without it
// gives NOT_OFFERED_STATUS, and otherwise the line is cleared, which also wipes what a purchase
// button wrote on an earlier visit.
void GameSettingsCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  if (HapticToggle) HapticToggle->onValueChanged.AddListener(ToggleListener::Bind(this, &S::OnHapticToggled));
  if (AudioToggle) AudioToggle->onValueChanged.AddListener(ToggleListener::Bind(this, &S::OnAudioToggled));
  if (LargeUiToggle) LargeUiToggle->onValueChanged.AddListener(ToggleListener::Bind(this, &S::OnLargeUiToggled));
  if (RemoveAdsButton) RemoveAdsButton->onClick.AddListener(ClickListener::Bind(this, &S::OnRemoveAds));
  if (RestorePurchasesButton)
    RestorePurchasesButton->onClick.AddListener(ClickListener::Bind(this, &S::OnRestorePurchases));
  if (CloseButton) CloseButton->onClick.AddListener(ClickListener::Bind(this, &S::OnCloseButton));

  if (RemoveAdsButton) RemoveAdsButton->SetInteractable(!PlayerProgress::GetRemoveAdsPurchased());
  if (HapticToggle) HapticToggle->SetIsOn(PlayerProgress::GetHapticsEnabled());
  // The toggle has two positions while the volume is a number: a stored 0.4 shows as on, 0 as off.
  if (AudioToggle) AudioToggle->SetIsOn(PlayerProgress::Volume() > 0.0f);
  if (LargeUiToggle) LargeUiToggle->SetIsOn(PlayerProgress::GetLargeUi());
  // The adverts follow the purchase store's flag; the stored option only says whether the button is offered.
  if (StatusText)
    StatusText->text = Controlling::Core::Constants::InAppPurchases::RemoveAds() ? ADS_REMOVED_STATUS
                       : PlayerProgress::GetRemoveAdsPurchased()                 ? NOT_OFFERED_STATUS
                                                                                 : "";
  // Called outright, since the words must be right even if setting a toggle to the value it
  // already had raises no event.
  ShowStates();
}

// Reads the toggles, not PlayerProgress, so it must run after they hold their new value. A label
// whose toggle is missing keeps its text.
void GameSettingsCanvasController::ShowStates() {
  if (HapticStateText && HapticToggle) HapticStateText->text = HapticToggle->isOn() ? "ON" : "OFF";
  if (AudioStateText && AudioToggle) AudioStateText->text = AudioToggle->isOn() ? "ON" : "OFF";
  if (LargeUiStateText && LargeUiToggle) LargeUiStateText->text = LargeUiToggle->isOn() ? "ON" : "OFF";
}

// Mirrors OnEnable pair by pair: a listener is removed by building the same object-and-method
// binding again. One added there but left out here would stay attached while the screen is off and
// be added a second time on the next enable.
void GameSettingsCanvasController::OnDisable() {
  if (HapticToggle) HapticToggle->onValueChanged.RemoveListener(ToggleListener::Bind(this, &S::OnHapticToggled));
  if (AudioToggle) AudioToggle->onValueChanged.RemoveListener(ToggleListener::Bind(this, &S::OnAudioToggled));
  if (LargeUiToggle) LargeUiToggle->onValueChanged.RemoveListener(ToggleListener::Bind(this, &S::OnLargeUiToggled));
  if (RemoveAdsButton) RemoveAdsButton->onClick.RemoveListener(ClickListener::Bind(this, &S::OnRemoveAds));
  if (RestorePurchasesButton)
    RestorePurchasesButton->onClick.RemoveListener(ClickListener::Bind(this, &S::OnRestorePurchases));
  if (CloseButton) CloseButton->onClick.RemoveListener(ClickListener::Bind(this, &S::OnCloseButton));
}

void GameSettingsCanvasController::OnHapticToggled(bool value) {
  PlayerProgress::SetHapticsEnabled(value);
  ShowStates();
}

void GameSettingsCanvasController::OnAudioToggled(bool value) {
  const float volume = value ? 1.0f : 0.0f;
  if (auto* audio = Controlling::Core::AudioManager::Instance()) audio->SetVolume(volume);
  else PlayerProgress::SetVolume(volume);  // stored all the same; applied when the audio manager starts
  ShowStates();
}

void GameSettingsCanvasController::OnLargeUiToggled(bool value) {
  PlayerProgress::SetLargeUi(value);
  ShowStates();
}

// Writes no option, so the stored purchase flag stays as it was; the status lasts until
// OnRestorePurchases or the next OnEnable replaces it.
void GameSettingsCanvasController::OnRemoveAds() {
  engine::Log::Message(REMOVE_ADS_MESSAGE);
  if (StatusText) StatusText->text = NO_PURCHASES_STATUS;
}

void GameSettingsCanvasController::OnRestorePurchases() {
  engine::Log::Message(RESTORE_PURCHASES_MESSAGE);
  if (StatusText) StatusText->text = NOTHING_TO_RESTORE_STATUS;
}

void GameSettingsCanvasController::OnCloseButton() {
  // Without a destination the screen stays open and logs the error, rather than dereferencing an
  // empty reference.
  if (!MainMenuViewState) {
    engine::Log::Error("The settings screen has no MainMenuViewState to go back to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

void GameSettingsCanvasController::Update() {
  // The view state is tested before the key: if Update runs while another screen is in front, a
  // back key meant for that screen must not start a transition from here.
  if (OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) OnCloseButton();
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::GameSettingsCanvasController,
                          "GameSettingsCanvasController",
                        [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::GameSettingsCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::GameSettingsCanvasController;
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("HapticToggle", &S::HapticToggle)
                                .Field("AudioToggle", &S::AudioToggle)
                                .Field("RemoveAdsButton", &S::RemoveAdsButton)
                                .Field("RestorePurchasesButton", &S::RestorePurchasesButton)
                                .Field("CloseButton", &S::CloseButton)
                                .Field("MainMenuViewState", &S::MainMenuViewState)
                                .Field("HapticStateText", &S::HapticStateText)
                                .Field("AudioStateText", &S::AudioStateText)
                                .Field("LargeUiToggle", &S::LargeUiToggle)
                                .Field("LargeUiStateText", &S::LargeUiStateText)
                                .Field("StatusText", &S::StatusText);
                          });
