// The result screens of the shipped game scene: success with the chest progress, the reward chest, and the
// failure screen's retry, continue and main menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/duel/duel_events.h"
#include "game/duel/dueling_game.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/progress/player_progress.h"
#include "game/screens/chest_reward_canvas_controller.h"
#include "game/screens/level_success_canvas_controller.h"
#include "game/screens/screen_events.h"
#include "game/shell/event_manager.h"
#include "tests/game/screens/menu_scene_fixture.h"
#include "tests/game/support/checkpoint_recorder.h"

using namespace Corvane::Dueling;
using namespace Corvane::Dueling::CanvasControllers;
using corvane_test::MenuScene;
using GameStatePtr = Corvane::Controlling::Core::GameState*;

namespace {

constexpr const char* SUCCESS = "LevelSuccess/SuccessCanvas/Panel/";
constexpr const char* CHEST = "LevelSuccess/ChestRewardCanvas/Panel/";
constexpr const char* FAILURE = "LevelFailed/FailureCanvas/Panel/";

// Plays the shipped scene up to a result view and keeps in `events` the names of three dispatches:
// the in-game store, the level start and the reward claim screen. The tests press a view's buttons
// and then judge by the stored progress, the current view and that list.
class ResultScreens : public MenuScene {
 protected:
  void SetUp() override {
    MenuScene::SetUp();
    auto* bus = Corvane::Core::EventManager::Instance();
    // The loop runs over the addresses of the events themselves, so each listener can keep its
    // pointer after the loop has ended; a pointer to a copy made here would dangle.
    for (const auto* event : {&Corvane::Dueling::DuelEvents::ShowIngameStoreCanvas,
                              &Corvane::Dueling::DuelEvents::StartLevel,
                              &Corvane::Dueling::CanvasControllers::ScreenEvents::ShowRewardClaimScreen})
      bus->StartListening(*event, Corvane::Core::VoidEvent::Listener::Make(&events, event->Name, [this, event] {
                            events.push_back(event->Name);
                          }));
  }
  // The store's start button: the duel starts at its countdown.
  void StartDuel() { Corvane::Core::EventManager::Instance()->DispatchEvent(PlayerProgress::EVENT_START_LEVEL); }
  // Gives null when there is no current game or when it is of another type, as dynamic_cast does.
  DuelingGame* Game() const { return dynamic_cast<DuelingGame*>(Manager().CurrentGame()); }
  // The player as the level has just been played: from the menu into the level, then the result view.
  void PlayLevelThenShow(const std::string& resultView) {
    Press("MainMenu/MainMenuCanvas/Panel/PlayButton");
    ASSERT_TRUE(StepUntilView("Gameplay"));
    Enter(resultView);
    Step(80);  // the bar's fill waits half a second, then fills in half a second
    // Entering Gameplay dispatches the in-game store's event, so the list is emptied here; from
    // then on Saw tells only what the test itself causes.
    events.clear();
  }
  // Answers for the time since the last events.clear(), without telling how often or in which
  // order a name came.
  bool Saw(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
  float Fill() const { return Screen<LevelSuccessCanvasController>()->ProgressBar->fillAmount(); }
  // Marks each weapon in the manager's RewardWeapons as claimed in the stored progress, which
  // leaves no reward for a chest to offer.
  void ClaimEveryReward() {
    for (const auto& w : Manager().RewardWeapons) PlayerProgress::SetRewardAsClaimed(w->Id);
  }

  std::vector<std::string> events;
};

// Enters the view itself because PlayLevelThenShow takes 80 steps at once and would run past the
// delay that is checked here.
TEST_F(ResultScreens, TheSuccessBarShowsTheChestProgressAfterHalfASecond) {
  PlayerProgress::SetRewardProgress(0.91f);
  Press("MainMenu/MainMenuCanvas/Panel/PlayButton");
  ASSERT_TRUE(StepUntilView("Gameplay"));
  Enter("LevelSuccess");
  // These 25 steps must end inside the half-second wait. The 55 after them make 80, the count the
  // helper also uses to get past the wait and the fill together.
  Step(25);
  EXPECT_EQ(Fill(), 0.0f) << "the fill starts after a delay";
  Step(55);
  EXPECT_FLOAT_EQ(Fill(), 0.91f);
}

// The chest is expected only when the bar is full and a reward is still unclaimed: 0.91 fails the
// first condition, and 1.04 with every reward claimed fails the second.
struct ContinueCase {
  const char* name;
  // May exceed 1: the test expects 1.04 to be read back as 1.04 after the press, not cut to 1.
  float progress;
  bool everyRewardClaimed;
  bool chest;
};
class SuccessContinue : public ResultScreens, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(SuccessContinue, GoesToTheNextLevelOrOpensTheChestKeepingTheProgressStored) {
  const ContinueCase& c = GetParam();
  PlayerProgress::SetRewardProgress(c.progress);
  if (c.everyRewardClaimed) ClaimEveryReward();
  PlayLevelThenShow("LevelSuccess");
  const int levelBefore = Manager().GetCumulativeLevelIndex();
  // The helper jumps to the view instead of winning the duels, so the test records the level as
  // completed itself; moving on must then raise the cumulative index by one.
  PlayerProgress::SetHighestCompletedLevelIndex(levelBefore);

  Press(std::string(SUCCESS) + "ContinueButton");
  // Until the chest is collected or declined, the progress stays stored.
  EXPECT_FLOAT_EQ(PlayerProgress::GetRewardProgress(), c.progress);
  EXPECT_EQ(Saw(PlayerProgress::EVENT_SHOW_REWARD_CLAIM_SCREEN), c.chest);
  // With a chest, the press stays in the same view: the success panel gives way to the closed
  // chest, and the level index must not move until the chest is settled.
  if (c.chest) {
    EXPECT_EQ(CurrentView(), "LevelSuccess");
    EXPECT_FALSE(IsShown(SUCCESS));
    EXPECT_TRUE(IsShown(std::string(CHEST) + "TapToOpenButton"));
    EXPECT_EQ(Manager().GetCumulativeLevelIndex(), levelBefore);
  } else {
    EXPECT_EQ(CurrentView(), "Transition");
    EXPECT_EQ(Manager().GetCumulativeLevelIndex(), levelBefore + 1);
    // The store's event comes with the entry into Gameplay, so it can be looked for only once the
    // transition has run out.
    ASSERT_TRUE(StepUntilView("Gameplay"));
    EXPECT_TRUE(Saw(PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS));
  }
}

// The case's name becomes the end of the test's name, so GoogleTest needs it to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SuccessContinue,
                         ::testing::Values(ContinueCase{"BarNotFull", 0.91f, false, false},
                                           ContinueCase{"FullBarARewardLeft", 1.04f, false, true},
                                           ContinueCase{"FullBarEveryRewardClaimed", 1.04f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreens, TheChestRevealsTheRewardAndCollectingMakesItThePlayersWeaponForTheNextLevel) {
  PlayerProgress::SetRewardProgress(1.04f);
  PlayLevelThenShow("LevelSuccess");
  PlayerProgress::SetHighestCompletedLevelIndex(Manager().GetCumulativeLevelIndex());
  // Read before the presses, so the later checks compare with the reward due at this moment, even
  // if collecting it moves the manager on to another.
  const auto reward = Manager().GetCurrentReward();
  ASSERT_TRUE(reward);

  Press(std::string(SUCCESS) + "ContinueButton");
  // Opening the chest screen already marks the reward as offered, before the tap reveals it; being
  // claimed is a separate mark, checked after collecting.
  EXPECT_TRUE(PlayerProgress::IsRewardOffered(reward->Id));
  EXPECT_FALSE(IsShown(std::string(CHEST) + "RewardPanel"));
  Press(std::string(CHEST) + "TapToOpenButton");
  ASSERT_TRUE(IsShown(std::string(CHEST) + "RewardPanel"));
  EXPECT_EQ(world.Find(std::string("DuelingGameScene/") + CHEST + "RewardPanel/RewardName")
                ->GetComponent<engine::Text>()
                ->text,
            reward->Name);
  auto* picture =
      world.Find(std::string("DuelingGameScene/") + CHEST + "RewardPanel/RewardImage")->GetComponent<engine::Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite, reward->RewardImage);
  EXPECT_EQ(picture->color, reward->RewardImageColor);

  Press(std::string(CHEST) + "RewardPanel/ContinueButton");  // collect, then the next level
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), reward->Id);
  EXPECT_TRUE(PlayerProgress::IsRewardClaimed(reward->Id));
  EXPECT_EQ(PlayerProgress::GetRewardProgress(), 0.0f);
  EXPECT_FALSE(IsShown("LevelSuccess/ChestRewardCanvas"));
  ASSERT_TRUE(StepUntilView("Gameplay"));
  ASSERT_NE(Game(), nullptr);
  ASSERT_NE(Game()->Player(), nullptr);
  // The stored id was checked right after the press; this checks that the manager, once in the
  // next level, resolves it to the same weapon's definition.
  EXPECT_EQ(Manager().GetCurrentWeaponDefinition()->Id, reward->Id);
}

// Declining and collecting both empty the bar and go on to the next level. They differ in the
// claimed mark and the current weapon, which must both stay as they were here.
TEST_F(ResultScreens, DecliningTheChestEmptiesItLeavesTheRewardUnclaimedAndStartsTheNextLevel) {
  PlayerProgress::SetRewardProgress(1.04f);
  PlayLevelThenShow("LevelSuccess");
  PlayerProgress::SetHighestCompletedLevelIndex(Manager().GetCumulativeLevelIndex());
  const int levelBefore = Manager().GetCumulativeLevelIndex();
  const std::string weaponBefore = PlayerProgress::GetCurrentWeaponId();
  const auto reward = Manager().GetCurrentReward();

  Press(std::string(SUCCESS) + "ContinueButton");
  Press(std::string(CHEST) + "TapToOpenButton");
  // The lambda puts the stored state into words for a checkpoint: whether the bar is empty, and
  // whether the reward counts as offered.
  auto recorder = std::make_shared<corvane_test::CheckpointRecorder>(engine::Prefs::CurrentShared(), [&] {
    return std::string(PlayerProgress::GetRewardProgress() == 0.0f ? "empty" : "full") +
           (PlayerProgress::IsRewardOffered(reward->Id) ? ", offered" : ", not offered");
  });
  {
    // Installed around the one press, so the first entry in Checkpoints comes from that press and
    // not from the steps leading up to it.
    engine::ScopedPrefs scope(recorder);
    Press(std::string(CHEST) + "RewardPanel/NoThanksButton");
  }
  // The emptied chest survives a crash right after the press: it is covered by a checkpoint.
  ASSERT_FALSE(recorder->Checkpoints.empty());
  // The first checkpoint must already hold the change: had the chest been emptied only after it,
  // this would read "full, offered".
  EXPECT_EQ(recorder->Checkpoints.front(), "empty, offered");
  EXPECT_EQ(PlayerProgress::GetRewardProgress(), 0.0f);
  EXPECT_TRUE(PlayerProgress::IsRewardOffered(reward->Id));
  EXPECT_FALSE(PlayerProgress::IsRewardClaimed(reward->Id));
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), weaponBefore);
  EXPECT_EQ(Manager().GetCumulativeLevelIndex(), levelBefore + 1);
  ASSERT_TRUE(StepUntilView("Gameplay"));
}

TEST_F(ResultScreens, QuittingWhileTheChestShowsKeepsTheRewardForTheNextSuccess) {
  PlayerProgress::SetRewardProgress(1.04f);
  PlayLevelThenShow("LevelSuccess");
  Press(std::string(SUCCESS) + "ContinueButton");
  ASSERT_TRUE(IsShown(std::string(CHEST) + "TapToOpenButton"));
  // The run ends here; what is stored is what the next run finds.
  EXPECT_FLOAT_EQ(PlayerProgress::GetRewardProgress(), 1.04f);
  Enter("MainMenu");
  EXPECT_FALSE(IsShown("LevelSuccess/ChestRewardCanvas")) << "leaving the view closes the chest";
  Enter("LevelSuccess");
  EXPECT_FALSE(IsShown(std::string(CHEST) + "TapToOpenButton")) << "entering the view does not open it";
  // The first press has already put the claim event into the list; without this the check below
  // would pass on that old entry.
  events.clear();
  Press(std::string(SUCCESS) + "ContinueButton");
  EXPECT_TRUE(Saw(PlayerProgress::EVENT_SHOW_REWARD_CLAIM_SCREEN));
  EXPECT_TRUE(IsShown(std::string(CHEST) + "TapToOpenButton"));
}

TEST_F(ResultScreens, ContinueAfterAFailureResumesTheDuelAtItsCountdownKeepingTheBankedReputation) {
  PlayLevelThenShow("Gameplay");
  DuelingGame* game = Game();
  ASSERT_NE(game, nullptr);
  StartDuel();
  Enter("LevelFailed");
  game->CollectedLevelReputation = 12.0f;  // banked by the duels won before the one lost
  game->Player()->Health = 0.0f;           // fallen in the duel lost
  // StartDuel itself dispatched the level start, so the list must be emptied before the press for
  // the check of that event to mean anything.
  events.clear();

  Press(std::string(FAILURE) + "ContinueButton");
  EXPECT_EQ(CurrentView(), "Gameplay") << "entered directly";
  // Resuming skips the store and dispatches the level start itself, which leads to
  // PlayerInputState. The banked 12 points stay, while the player's health goes from 0 back to
  // full.
  EXPECT_FLOAT_EQ(game->CollectedLevelReputation, 12.0f);
  EXPECT_FALSE(Saw(PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS));
  EXPECT_TRUE(Saw(PlayerProgress::EVENT_START_LEVEL));
  EXPECT_EQ(game->ActiveState(), static_cast<GameStatePtr>(game->PlayerInputState.get()));
  EXPECT_EQ(game->Player()->Health, static_cast<float>(game->Player()->FullHealth()));

  // Only that entry resumes: the next entry prepares the level again.
  events.clear();
  Enter("Gameplay");
  EXPECT_TRUE(Saw(PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS));
  EXPECT_FLOAT_EQ(game->CollectedLevelReputation, 0.0f);
}

// The same failure as in the continue test with the opposite outcome: the 12 banked points drop to
// 0, the store is announced and the duel stands in LevelStartState instead of PlayerInputState.
TEST_F(ResultScreens, RetryAfterAFailureStartsTheLevelOverFromItsStore) {
  PlayLevelThenShow("Gameplay");
  DuelingGame* game = Game();
  StartDuel();
  Enter("LevelFailed");
  game->CollectedLevelReputation = 12.0f;
  events.clear();

  Press(std::string(FAILURE) + "RetryButton");
  EXPECT_EQ(CurrentView(), "Gameplay") << "entered directly";
  EXPECT_FLOAT_EQ(game->CollectedLevelReputation, 0.0f);
  EXPECT_TRUE(Saw(PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS));
  EXPECT_EQ(game->ActiveState(), static_cast<GameStatePtr>(game->LevelStartState.get()));
  EXPECT_FALSE(View("Gameplay")->TargetCameraParameters->DistanceEasing);
}

// Both rounds share one scene. The second can begin only because the first ends by waiting for
// MainMenu, whose play button PlayLevelThenShow presses.
TEST_F(ResultScreens, TheMainMenuButtonsOfBothScreensGoThroughTheTransition) {
  for (const char* path : {"LevelFailed", "LevelSuccess"}) {
    SCOPED_TRACE(path);
    PlayLevelThenShow(path);
    // Set to something other than zero so that a reset can be seen; the reset is checked for the
    // failure screen only.
    Game()->CollectedLevelReputation = 12.0f;
    Press(std::string(path == std::string("LevelFailed") ? FAILURE : SUCCESS) + "MenuButton");
    EXPECT_EQ(CurrentView(), "Transition");
    ASSERT_TRUE(StepUntilView("MainMenu"));
    if (path == std::string("LevelFailed")) EXPECT_FLOAT_EQ(Game()->CollectedLevelReputation, 0.0f);
  }
}

}  // namespace
