/*
 * Drives the in-game store's controller on a small canvas built in code and checks what a purchase
 * does to the wallet, the levels, the labels, the buttons and the events sent. The fixture wires
 * its buttons to the controller's request calls, so a test can go through a tap or call a request
 * directly. Stored values are read back from PlayerProgress, what the player sees from the labels,
 * and events from `records`. Two tests swap the preferences underneath: one kills a process in
 * mid-purchase, the other notes when checkpoints are taken.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/image.h"
#include "game/duel/duel_events.h"
#include "game/progress/player_progress.h"
#include "game/screens/ingame_store_canvas_controller.h"
#include "game/screens/screen_events.h"
#include "tests/game/screens/screen_fixture.h"
#include "tests/game/support/checkpoint_recorder.h"

using Corvane::Dueling::PlayerProgress;
using Corvane::Dueling::CanvasControllers::IngameStoreCanvasController;

namespace {

class IngameStore : public corvane_test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The store component is added before its buttons, images and labels exist, so its fields are
    // still null then. They are all assigned before EndBatch, and a new field belongs inside the
    // batch too.
    world.BeginBatch();
    engine::GameObject* root = Element("StoreCanvas", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    engine::GameObject* panel = Element("Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}, root);
    store = root->AddComponent<IngameStoreCanvasController>();
    store->AnimationController = panel->AddComponent<engine::Animator>();
    damage = ButtonElement("BuyDamage", {.size = {260, 140}, .position = {-150, 0}}, panel);
    accuracy = ButtonElement("BuyAccuracy", {.size = {260, 140}, .position = {150, 0}}, panel);
    start = ButtonElement("Start", {.size = {360, 120}, .position = {0, -400}}, panel);
    // These listeners carry a Tap to the controller. A direct request call goes past them, so a
    // refusal there is the controller's own and not the effect of a disabled button.
    damage->onClick.AddListener(this, "buy", [this] { store->UserRequestIncrementDamageMultiplierLevel(); });
    accuracy->onClick.AddListener(this, "buy", [this] { store->UserRequestIncrementAccuracyMultiplierLevel(); });
    start->onClick.AddListener(this, "start", [this] { store->UserRequestStartDueling(); });
    store->IncrementDamageMultiplierButton = damage;
    store->IncrementAccuracyMultiplierButton = accuracy;
    // The image sits on the button's own object, which is why the picture's pulse can be read from
    // damage->transform().
    store->DamageUpgradeImage = damage->GetComponent<engine::Image>();
    store->AccuracyUpgradeImage = accuracy->GetComponent<engine::Image>();
    store->DamageUpgradeText = Label("DamageLevel", &damage->gameObject());
    store->AccuracyUpgradeText = Label("AccuracyLevel", &accuracy->gameObject());
    store->DamageUpgradePriceText = Label("DamagePrice", &damage->gameObject());
    store->AccuracyUpgradePriceText = Label("AccuracyPrice", &accuracy->gameObject());
    world.EndBatch();
    RecordInt(Corvane::Dueling::CanvasControllers::ScreenEvents::MoneySpent);
    RecordVoid(Corvane::Dueling::DuelEvents::StartLevel);
  }
  std::vector<std::string> Texts() const {
    return {store->DamageUpgradeText->text, store->DamageUpgradePriceText->text, store->AccuracyUpgradeText->text,
            store->AccuracyUpgradePriceText->text};
  }
  IngameStoreCanvasController* store = nullptr;
  engine::Button *damage = nullptr, *accuracy = nullptr, *start = nullptr;
  // Button centres in pointer coordinates. The canvas centre is (360, 640) and y grows upwards, so
  // the offset (-150, 0) gives (210, 640) and (0, -400) gives (360, 240). They must change along
  // with the positions in SetUp.
  const engine::Vector2 damageAt{210, 640}, accuracyAt{510, 640}, startAt{360, 240};
};

TEST_F(IngameStore, AFreshPlayerBuysOneDamageLevelAndCanAffordNothingMore) {
  store->Show();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0%", "$20", "0%", "$20"}));
  EXPECT_TRUE(damage->interactable());
  EXPECT_TRUE(accuracy->interactable());

  // The first level takes 20 of the fresh wallet's 25 and the next costs 22. With 5 left, accuracy
  // locks too although its price is still 20, because both upgrades draw on one wallet.
  Tap(damageAt);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 5);
  EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1%", "$22", "0%", "$20"}));
  EXPECT_FALSE(damage->interactable());
  EXPECT_FALSE(accuracy->interactable());
  // The price paid, not the balance left.
  EXPECT_EQ(records, std::vector<std::string>{"MoneySpentEvent:20"});
  // The picture pulses from 1.3 back to 1 over 0.2 s.
  EXPECT_GT(damage->transform().localScale().x, 1.2f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(damage->transform().localScale().x, 1.0f);
}

// The worst moment of a purchase: the process dies inside the store's write of it, before the wallet or before
// the level bought (whichever the store writes second is the worst).
TEST_F(IngameStore, AKillInTheMiddleOfAPurchaseKeepsTheCoinsOrTheLevelBoughtWithThemNeverOneAlone) {
  // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and afterwards `pattern`
  // is the path of the new directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "duel-purchase-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::filesystem::path file = std::filesystem::path(pattern) / engine::SqlitePreferenceStore::FILE_NAME;
  for (const std::string& killAt :
       {PlayerProgress::MakePlayerWealthKey(), PlayerProgress::MakeCurrentDamageMultiplierLevelKey()}) {
    SCOPED_TRACE("killed before writing " + killAt);
    // Each round starts without a file, so the child buys from the default 25 coins at level 0 and
    // not from what the round before left.
    std::filesystem::remove(file);
    // SIGKILL cannot be caught and runs no destructors, so the purchase happens in a child and the
    // test process lives on to look at the file.
    const pid_t child = fork();
    if (child == 0) {
      engine::SqlitePreferenceStore::Options options;
      options.writeHook = [&killAt](const std::string& key) {
        if (key == killAt) raise(SIGKILL);
      };
      // The file store has to be current before Show and the request, so that the purchase reads
      // and writes this file.
      prefs.emplace(std::make_shared<engine::SqlitePreferenceStore>(file, options));
      store->Show();
      store->UserRequestIncrementDamageMultiplierLevel();
      // Reached only if the kill never came. _exit skips the test runner's exit handlers, and a
      // normal exit makes the parent's signal check fail.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A purchase that was simply refused would also leave 25 coins and level 0, so without this
    // check the round could pass for the wrong reason.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the purchase reached the store's write";
    prefs.emplace(std::make_shared<engine::SqlitePreferenceStore>(file));
    // The test's name allows either outcome, but the checks ask for one: whichever key the kill
    // hits, nothing of the purchase remains.
    EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25) << "no coins paid for nothing";
    EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 0);
  }
  prefs.reset();
  std::filesystem::remove_all(pattern);
}

TEST_F(IngameStore, PricesFollowEachUpgradesOwnLevelAndAnExactWalletEmpties) {
  struct Case {
    int wallet, damageLevel, accuracyLevel;
    std::vector<std::string> texts;
    bool damageUsable, accuracyUsable;
  } cases[] = {
      {57, 13, 0, {"13%", "$57", "0%", "$20"}, true, true},
      {56, 13, 14, {"13%", "$57", "14%", "$60"}, false, false},
      {60, 13, 14, {"13%", "$57", "14%", "$60"}, true, true},
      {25, -4, 0, {"-4%", "$20", "0%", "$20"}, true, true},  // a damaged stored level prices as level 0
  };
  // Each button compares the wallet with its own price, and an equal amount is enough: 56 is short
  // of both $57 and $60, while 60 covers both, the second exactly.
  for (const Case& c : cases) {
    PlayerProgress::SetPlayerWealth(c.wallet);
    PlayerProgress::SetCurrentDamageMultiplierLevel(c.damageLevel);
    PlayerProgress::SetCurrentAccuracyMultiplierLevel(c.accuracyLevel);
    store->Show();
    EXPECT_EQ(Texts(), c.texts) << "wallet " << c.wallet;
    EXPECT_EQ(damage->interactable(), c.damageUsable) << "wallet " << c.wallet;
    EXPECT_EQ(accuracy->interactable(), c.accuracyUsable) << "wallet " << c.wallet;
  }
  PlayerProgress::SetCurrentDamageMultiplierLevel(13);
  PlayerProgress::SetCurrentAccuracyMultiplierLevel(14);
  PlayerProgress::SetPlayerWealth(60);
  // The last Show was for 25 coins with accuracy at $20. The request has to go by the values
  // stored since then: it takes 60, not the 20 on the label, and leaves 0.
  store->UserRequestIncrementAccuracyMultiplierLevel();
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 0);
  EXPECT_EQ(PlayerProgress::GetCurrentAccuracyUpgradeLevel(), 15);
  EXPECT_EQ(store->AccuracyUpgradePriceText->text, "$63");
  // A purchase the wallet cannot cover does nothing, even when called directly.
  store->UserRequestIncrementDamageMultiplierLevel();
  EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 13);
  EXPECT_EQ(records, std::vector<std::string>{"MoneySpentEvent:60"});
}

TEST_F(IngameStore, EachPurchaseIsACheckpointTakenAfterBothTheWalletAndTheLevelAreStored) {
  // The recorder wraps the preferences that are current before it takes their place below. It
  // keeps this summary for each checkpoint, so one taken between the two writes of a purchase
  // would show a new wallet beside an old level, or the reverse.
  auto recorder = std::make_shared<corvane_test::CheckpointRecorder>(engine::Prefs::CurrentShared(), [] {
    return "wallet " + std::to_string(PlayerProgress::GetPlayerWealth()) + " damage " +
           std::to_string(PlayerProgress::GetCurrentDamageUpgradeLevel()) + " accuracy " +
           std::to_string(PlayerProgress::GetCurrentAccuracyUpgradeLevel());
  });
  engine::ScopedPrefs scope(recorder);
  PlayerProgress::SetPlayerWealth(45);
  store->Show();
  EXPECT_TRUE(recorder->Checkpoints.empty()) << "showing the store and ordinary writes take no checkpoint";

  Tap(damageAt);
  Tap(accuracyAt);
  // 5 coins left: neither upgrade is affordable, and a refused purchase is no checkpoint, even called directly.
  store->UserRequestIncrementDamageMultiplierLevel();
  store->UserRequestIncrementAccuracyMultiplierLevel();
  EXPECT_EQ(recorder->Checkpoints,
            (std::vector<std::string>{"wallet 25 damage 1 accuracy 0", "wallet 5 damage 1 accuracy 1"}));
  EXPECT_EQ(records, (std::vector<std::string>{"MoneySpentEvent:20", "MoneySpentEvent:20"}));
}

// Show arms the start request and one use disarms it, so a double press cannot start the level
// twice.
TEST_F(IngameStore, TheStartButtonWorksOnlyOncePerShowing) {
  store->UserRequestStartDueling();  // not shown yet
  EXPECT_TRUE(records.empty());
  store->Show();
  Tap(startAt);
  EXPECT_EQ(records, std::vector<std::string>{"StartLevelEvent"});
  // The store hid itself: no longer a pointer target, and a second press changes nothing.
  EXPECT_FALSE(store->gameObject().activeSelf());
  store->UserRequestStartDueling();
  EXPECT_EQ(records, std::vector<std::string>{"StartLevelEvent"});
}

TEST_F(IngameStore, HideDisarmsTheStartButtonAndTheBusShowsAndHidesTheStore) {
  store->Show();
  // The hide comes through the bus and not from a press of start, so the disarmed start below is
  // the work of hiding alone.
  bus->DispatchEvent(PlayerProgress::EVENT_HIDE_INGAME_STORE_CANVAS);
  EXPECT_FALSE(store->isControlsEnabled());
  EXPECT_FALSE(store->gameObject().activeSelf());
  store->UserRequestStartDueling();
  EXPECT_TRUE(records.empty());
  // Shown again, it listens again and the start works again.
  store->gameObject().SetActive(true);
  bus->DispatchEvent(PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS);
  EXPECT_TRUE(store->isControlsEnabled());
  store->UserRequestStartDueling();
  EXPECT_EQ(records, std::vector<std::string>{"StartLevelEvent"});
}

}  // namespace
