/*
 * Runs a store screen that sells nothing itself: it shows an account of the player's money, gun,
 * upgrades and chest, and leads back to the main menu. Enabling the component calls Show, which
 * gathers the figures from the player's progress and the current weapon and has Account word them.
 * The back key and the registered operation both leave through UserRequestGoBackToMainMenu.
 */
#include "game/screens/store_canvas_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"
#include "game/actors/weapon_definition.h"
#include "game/progress/player_progress.h"
#include "game/shell/i_progression.h"
#include "game/screens/back_key.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

void StoreCanvasController::OnEnable() {
  // The base class's own enabling runs first, then the text is filled, so each opening of the
  // screen shows current figures.
  RevealedCanvasController::OnEnable();
  Show();
}

// Takes everything as arguments and reads no game state, so the wording can be checked with chosen
// numbers. Negative upgrade levels read as 0, while the wallet is shown as given.
std::string StoreCanvasController::Account(int wallet, const std::string& gun, int rounds, int damageLevel,
                                           int accuracyLevel, float chestProgress) {
  // A value that is not finite reads as an empty chest, because clamp would let not-a-number
  // through to the int conversion below. The percentage is rounded down: 0.996 shows as 99%, not
  // 100%.
  const float chest = std::isfinite(chestProgress) ? std::clamp(chestProgress, 0.0f, 1.0f) : 0.0f;
  return "Wallet $" + std::to_string(wallet) + "\nGun: " + gun + ", " + std::to_string(rounds) + " rounds" +
         "\nDamage +" + std::to_string(std::max(damageLevel, 0)) + "%   Accuracy +" +
         std::to_string(std::max(accuracyLevel, 0)) + "%" + "\nReward chest " +
         std::to_string(static_cast<int>(std::floor(chest * 100.0f))) + "% full" +
         "\n\nUpgrades are bought in the store that opens every level; new guns come from the reward chest: win levels to fill it.";
}

// Replaces the animated Show of the base: the object is simply switched on and the reveal
// parameter is left alone. The text is written here only, so a change made while the screen is
// open appears at the next Show.
void StoreCanvasController::Show() {
  gameObject().SetActive(true);
  if (!NoteText) return;
  // These stand when there is no progression or no current weapon. A weapon without a name keeps
  // the name "Revolver" but still gives its own capacity.
  std::string gun = "Revolver";
  int rounds = 6;
  if (Controlling::Core::IProgression* progression = Progression())
    if (const auto weapon = progression->GetCurrentWeaponDefinition()) {
      if (!weapon->Name.empty()) gun = weapon->Name;
      rounds = weapon->MagazineCapacity;
    }
  NoteText->text = Account(PlayerProgress::GetPlayerWealth(), gun, rounds, PlayerProgress::GetCurrentDamageUpgradeLevel(),
                           PlayerProgress::GetCurrentAccuracyUpgradeLevel(), PlayerProgress::GetRewardProgress());
}
void StoreCanvasController::Hide() { gameObject().SetActive(false); }

void StoreCanvasController::UserRequestGoBackToMainMenu() {
  // With no view state to go to, the request is logged and the screen stays as it is, since the
  // reference is dereferenced below.
  if (!MainMenuViewState) {
    engine::Log::Error("The store screen has no MainMenuViewState to go back to.");
    return;
  }
  TransitionViewState::TransitionTo(*MainMenuViewState);
}

void StoreCanvasController::Update() {
  // The owner's state is tested before the key, so a store screen whose view state is not active
  // ignores the back key.
  if (OwnerViewState && OwnerViewState->IsActive() && BackKeyPressed()) UserRequestGoBackToMainMenu();
}

}  // namespace Corvane::Dueling::CanvasControllers

// Registered by name so that content, such as a button, can call it.
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::StoreCanvasController, UserRequestGoBackToMainMenu);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::StoreCanvasController, "StoreCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::StoreCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::StoreCanvasController;
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("MainMenuViewState", &S::MainMenuViewState)
                                .Field("NoteText", &S::NoteText);
                          });
