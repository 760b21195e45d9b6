// The menus of the shipped game scene: main menu, settings, store and the keyboard habits around them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/duel/dueling_game.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/progress/player_progress.h"
#include "game/screens/game_settings_canvas_controller.h"
#include "game/screens/gameplay_entry.h"
#include "game/screens/level_progress_bar_canvas_controller.h"
#include "game/screens/main_menu_canvas_controller.h"
#include "game/screens/store_canvas_controller.h"
#include "game/shell/i_game.h"
#include "game/shell/i_progression.h"
#include "tests/game/screens/menu_scene_fixture.h"
#include "tests/game/support/stand_in_progression.h"

using namespace Corvane::Dueling;
using namespace Corvane::Dueling::CanvasControllers;
using corvane_test::MenuScene;

namespace {

// Paths below DuelingGameScene, the part that Press and IsShown put in front. SETTINGS_PANEL ends
// in a slash because it is a prefix for button names; the others name whole objects.
constexpr const char* PLAY = "MainMenu/MainMenuCanvas/Panel/PlayButton";
constexpr const char* STORE = "MainMenu/MainMenuCanvas/Panel/StoreButton";
constexpr const char* SETTINGS = "MainMenu/MainMenuCanvas/Panel/SettingsButton";
constexpr const char* QUIT_PANEL = "MainMenu/MainMenuCanvas/QuitConfirmation";
constexpr const char* SETTINGS_PANEL = "Settings/SettingsCanvas/Panel/";

TEST_F(MenuScene, PlayFramesTheCurrentDuelThenEntersTheGameplayViewThroughTheTransition) {
  ASSERT_EQ(CurrentView(), "MainMenu");
  auto* game = dynamic_cast<DuelingGame*>(Manager().CurrentGame());
  ASSERT_NE(game, nullptr);
  // Taken before the press, to compare the duel's own framing with the camera target of the
  // Gameplay view. The view must have that target as soon as Press returns, before a frame is
  // stepped.
  const auto framing = game->GetCameraTarget(1, 1);
  ASSERT_FALSE(framing.empty());

  Press(PLAY);
  EXPECT_EQ(CurrentView(), "Transition");
  EXPECT_EQ(View("Gameplay")->TargetCameraParameters->Target, framing.front()->Target);
  ASSERT_TRUE(StepUntilView("Gameplay"));
  // Entering prepares the level: its store is offered.
  EXPECT_EQ(game->ActiveState(), static_cast<Corvane::Controlling::Core::GameState*>(game->LevelStartState.get()));
}

TEST_F(MenuScene, PlayWithoutACurrentGameRefusesWithALogLineAndStaysOnTheMenu) {
  // The cast from the game's interface to Component gives access to the object that owns it. Once
  // that is destroyed, the manager has to report null at once and not a stale pointer.
  engine::Component* game = dynamic_cast<engine::Component*>(Manager().CurrentGame());
  ASSERT_NE(game, nullptr);
  world.DestroyImmediate(&game->gameObject());
  ASSERT_EQ(Manager().CurrentGame(), nullptr);

  engine::LogCapture log;
  Press(PLAY);
  Step(30);
  EXPECT_EQ(log.Count(NO_GAME_TO_PLAY_MESSAGE), 1);
  EXPECT_EQ(CurrentView(), "MainMenu");
  EXPECT_FALSE(log.Contains("Exception"));
}

// The screens ask the progression their scene was handed (the game manager in the shipped game), not the game
// manager: with a stand-in that has no game and plays level 7, Play refuses although the manager has a game, and
// the level strip counts from 7.
TEST_F(MenuScene, TheScreensReadTheProgressionTheirSceneWasHanded) {
  ASSERT_EQ(Scene()->Progression(), static_cast<Corvane::Controlling::Core::IProgression*>(&Manager()));
  ASSERT_NE(Manager().CurrentGame(), nullptr);
  auto* standIn = world.CreateGameObject("Stand-in")->AddComponent<corvane_test::StandInProgression>();
  // The swap comes after the scene has started and run, so the screens must ask the scene at the
  // time of use. A progression remembered from start-up would still find the manager's game.
  Scene()->SetProgression(standIn);

  engine::LogCapture log;
  Press(PLAY);
  Step(30);
  EXPECT_EQ(log.Count(NO_GAME_TO_PLAY_MESSAGE), 1);
  EXPECT_EQ(CurrentView(), "MainMenu");

  auto* strip = Screen<LevelProgressBarCanvasController>();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->LeftLevel && strip->RightLevel);
  // The strip is shown directly, without entering a view. It names the level being played and the
  // one after it, so 7 gives "7" and "8".
  strip->Show();
  EXPECT_EQ(strip->LeftLevel->text, "7");
  EXPECT_EQ(strip->RightLevel->text, "8");
}

TEST_F(MenuScene, StoreAndSettingsButtonsGoThereAndBackAndEscReturnsToTheMainMenu) {
  struct Case {
    const char* button;
    const char* view;
    const char* back;  // the screen's own way back
  } cases[] = {{STORE, "Store", "Store/StoreCanvas/BackButton"},
               {SETTINGS, "Settings", "Settings/SettingsCanvas/Panel/CloseButton"}};
  // Each screen is opened twice, to leave once by its own button and once by Esc. Press steps no
  // frames, so the "Transition" check needs the view to change within the call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    Press(c.button);
    ASSERT_TRUE(StepUntilView(c.view));
    Press(c.back);
    EXPECT_EQ(CurrentView(), "Transition");
    ASSERT_TRUE(StepUntilView("MainMenu"));

    Press(c.button);
    ASSERT_TRUE(StepUntilView(c.view));
    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntilView("MainMenu"));
    // Esc on the screen went back only; the main menu did not take it as a request to quit.
    EXPECT_FALSE(IsShown(QUIT_PANEL));
  }
}

// Esc opens and closes the quit panel, and Return confirms only while it is open. Each step starts
// from the state the last one left, so the order of the presses matters.
TEST_F(MenuScene, EscOnTheMainMenuAsksBeforeQuittingAndEscAgainCancels) {
  EXPECT_FALSE(IsShown(QUIT_PANEL));
  Key(engine::KeyCode::Escape);
  EXPECT_TRUE(IsShown(QUIT_PANEL));
  EXPECT_FALSE(engine::QuitRequested());
  Key(engine::KeyCode::Escape);
  EXPECT_FALSE(IsShown(QUIT_PANEL));
  Key(engine::KeyCode::Return);  // nothing to confirm
  EXPECT_FALSE(engine::QuitRequested());

  Key(engine::KeyCode::Escape);
  Key(engine::KeyCode::Return);
  EXPECT_TRUE(engine::QuitRequested());

  // A quit request is a flag that stays set while the scene runs on, so it is cleared here;
  // otherwise the last check would pass without the QuitButton doing anything.
  engine::ClearQuitRequest();
  // Confirming with Return leaves the panel open, and this line depends on that: Press throws when
  // the button's object is not active.
  Press("MainMenu/MainMenuCanvas/QuitConfirmation/StayButton");
  EXPECT_FALSE(IsShown(QUIT_PANEL));
  Key(engine::KeyCode::Escape);
  Press("MainMenu/MainMenuCanvas/QuitConfirmation/QuitButton");
  EXPECT_TRUE(engine::QuitRequested());
}

TEST_F(MenuScene, ASettingsScreenOnAFreshInstallationShowsHapticsAndSoundOnAndRemoveAdsDisabled) {
  Press(SETTINGS);
  ASSERT_TRUE(StepUntilView("Settings"));
  auto* settings = Screen<GameSettingsCanvasController>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->HapticToggle->isOn());
  EXPECT_TRUE(settings->AudioToggle->isOn());
  EXPECT_FALSE(settings->RemoveAdsButton->interactable());
  EXPECT_TRUE(settings->RestorePurchasesButton->interactable());
  // In words as well as by the box: both on, and why REMOVE ADS cannot be pressed.
  EXPECT_EQ(settings->AudioStateText->text, "ON");
  EXPECT_EQ(settings->HapticStateText->text, "ON");
  EXPECT_EQ(settings->StatusText->text, GameSettingsCanvasController::NOT_OFFERED_STATUS);
}

TEST_F(MenuScene, TogglesApplyAtOnceAndStoreTheirValues) {
  Press(SETTINGS);
  ASSERT_TRUE(StepUntilView("Settings"));
  auto* settings = Screen<GameSettingsCanvasController>();

  settings->AudioToggle->SetIsOn(false);
  // The default of -1 tells a missing key from a stored 0. Sound is kept as a volume, 0 or 1, and
  // must reach the listener without a frame being stepped.
  EXPECT_EQ(engine::Prefs::Current().GetFloat("Dueling.GameOptions_Volume", -1), 0.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  settings->AudioToggle->SetIsOn(true);
  EXPECT_EQ(engine::Prefs::Current().GetFloat("Dueling.GameOptions_Volume", -1), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);

  settings->HapticToggle->SetIsOn(false);
  EXPECT_EQ(engine::Prefs::Current().GetInt("Dueling.GameOptions_HapticsEnabled", -1), 0);
  EXPECT_FALSE(PlayerProgress::GetHapticsEnabled());
  EXPECT_EQ(settings->HapticStateText->text, "OFF");
  EXPECT_EQ(settings->AudioStateText->text, "ON");
  ASSERT_TRUE(settings->LargeUiToggle);
  EXPECT_FALSE(settings->LargeUiToggle->isOn()) << "the duel's UI starts at its normal size";
  EXPECT_EQ(settings->LargeUiStateText->text, "OFF");
  settings->LargeUiToggle->SetIsOn(true);
  EXPECT_TRUE(PlayerProgress::GetLargeUi());
  EXPECT_FLOAT_EQ(PlayerProgress::UiScale(), PlayerProgress::LARGE_UI_SCALE);
  EXPECT_EQ(settings->LargeUiStateText->text, "ON");

  // Shown again, the screen reads the stored options back.
  settings->AudioToggle->SetIsOn(false);
  // Haptics are still off from above and sound has just gone off, so both differ from a fresh
  // installation's ON when the screen opens again. `settings` is used across the round trip, so
  // the screen's object has to outlive the change of view.
  Press(std::string(SETTINGS_PANEL) + "CloseButton");
  ASSERT_TRUE(StepUntilView("MainMenu"));
  Press(SETTINGS);
  ASSERT_TRUE(StepUntilView("Settings"));
  EXPECT_FALSE(settings->HapticToggle->isOn());
  EXPECT_FALSE(settings->AudioToggle->isOn());
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(settings->HapticStateText->text, "OFF");
  EXPECT_EQ(settings->AudioStateText->text, "OFF");
}

TEST_F(MenuScene, ATapOnAToggleFlipsItThroughTheScreen) {
  Press(SETTINGS);
  ASSERT_TRUE(StepUntilView("Settings"));
  auto* settings = Screen<GameSettingsCanvasController>();
  engine::PointerEventData click;
  // The click goes to the toggle itself and not through SetIsOn. The first turns the default on to
  // off and the second turns it back, and the stored value follows only if the screen listens to
  // the toggle.
  settings->HapticToggle->OnPointerClick(click);
  EXPECT_FALSE(PlayerProgress::GetHapticsEnabled());
  settings->HapticToggle->OnPointerClick(click);
  EXPECT_TRUE(PlayerProgress::GetHapticsEnabled());
}

TEST_F(MenuScene, TheStoreScreenGivesAFreshPlayersAccount) {
  Press(STORE);
  ASSERT_TRUE(StepUntilView("Store"));
  auto* store = Screen<StoreCanvasController>();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->NoteText);
  // With position 0, rfind can match only at the very start, so this is a prefix check. The advice
  // that follows the account is compared in full by the StoreAccount test.
  EXPECT_EQ(store->NoteText->text.rfind("Wallet $25\nGun: Revolver, 6 rounds\nDamage +0%   Accuracy +0%\nReward chest 0% full", 0), 0u)
      << store->NoteText->text;
}

TEST_F(MenuScene, PurchaseButtonsSayOnTheScreenAndInTheLogThatNothingIsSold) {
  // An explicit false, stored before the screen opens, makes REMOVE ADS pressable here. On a fresh
  // installation, with nothing stored, the same button is disabled.
  PlayerProgress::SetRemoveAdsPurchased(false);
  Press(SETTINGS);
  ASSERT_TRUE(StepUntilView("Settings"));
  auto* settings = Screen<GameSettingsCanvasController>();
  EXPECT_TRUE(settings->RemoveAdsButton->interactable());
  engine::LogCapture log;
  const int wallet = PlayerProgress::GetPlayerWealth();
  // The status starts empty, so each message below has to come from its own press.
  EXPECT_EQ(settings->StatusText->text, "");
  Press(std::string(SETTINGS_PANEL) + "RemoveAdsButton");
  EXPECT_EQ(settings->StatusText->text, GameSettingsCanvasController::NO_PURCHASES_STATUS) << "a press says what it did";
  Press(std::string(SETTINGS_PANEL) + "RestorePurchasesButton");
  EXPECT_EQ(settings->StatusText->text, GameSettingsCanvasController::NOTHING_TO_RESTORE_STATUS);
  EXPECT_EQ(log.Count("Purchasing remove ads is not implemented yet"), 1);
  EXPECT_EQ(log.Count("Restoring purchases is not implemented yet"), 1);
  EXPECT_FALSE(PlayerProgress::GetRemoveAdsPurchased());
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wallet);
  EXPECT_EQ(CurrentView(), "Settings");
}

}  // namespace

namespace {

// Account builds the text from its arguments alone, so the cases need no scene and no stored
// progress. The tail is the same whatever the values.
TEST(StoreAccount, SaysWhatThePlayerHasAndWhereMoreComesFrom) {
  using Corvane::Dueling::CanvasControllers::StoreCanvasController;
  const std::string tail =
      "\n\nUpgrades are bought in the store that opens every level; new guns come from the reward chest: win levels "
      "to fill it.";
  // A level prints as that many percent, and the chest is a fraction turned into a percentage. As
  // a float, 0.39f lies just under 0.39, so cutting off the decimals of its exact product with 100
  // would give 38 where 39 is wanted. In the last case the levels -2 and -1 read as +0 and a chest
  // of 7.0 as 100.
  struct Case {
    int wallet;
    const char* gun;
    int rounds, damage, accuracy;
    float chest;
    std::string says;
  } cases[] = {
      {25, "Revolver", 6, 0, 0, 0.0f, "Wallet $25\nGun: Revolver, 6 rounds\nDamage +0%   Accuracy +0%\nReward chest 0% full"},
      {140, "Long Colt", 7, 3, 2, 0.39f, "Wallet $140\nGun: Long Colt, 7 rounds\nDamage +3%   Accuracy +2%\nReward chest 39% full"},
      // Stored values out of range read as the nearest sound ones.
      {0, "Revolver", 6, -2, -1, 7.0f, "Wallet $0\nGun: Revolver, 6 rounds\nDamage +0%   Accuracy +0%\nReward chest 100% full"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoreCanvasController::Account(c.wallet, c.gun, c.rounds, c.damage, c.accuracy, c.chest), c.says + tail);
}

}  // namespace
