/*
 * Exercises reward granting and achievement payment: what is remembered about a request, what
 * reaches the analytics service, whether the supplied action runs, and which error comes back. The
 * fixture puts an analytics component and a reward system into a fresh world over recording
 * services. Tests then drive the system either through its request methods or by setting its
 * current type and action and calling GiveReward. Achievements pay through one static coin
 * granter, which the small game mode installs for as long as it lives, so coins can be paid only
 * while such a mode exists.
 */
#include "game/progression/reward_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/progression/achievement_definition.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/game_center_manager.h"
#include "game/services/recording_services.h"
#include "game/shell/constants.h"

namespace {

using namespace Corvane::Controlling::Actions;
using Corvane::Controlling::Core::Constants;
using Lines = std::vector<std::string>;

// The callback runs before the failure check, so even a failing action shows what it saw. The
// counter rises only on completed runs: zero means either never called or failed.
struct CountingAction : IRewardAction {
  int runs = 0;
  bool fail = false;
  std::function<void()> onRun;
  void Action() override {
    if (onRun) onRun();
    if (fail) throw std::runtime_error("the unlock failed");
    ++runs;
  }
};

// A small game mode as a game would write one: it asks for rewards and pays achievements through the framework.
struct TestGameMode {
  std::shared_ptr<CountingAction> unlock = std::make_shared<CountingAction>();
  int coinsPaid = 0;
  // The second string appears in the log line, 10 is the target, 50 the coins paid, and the last
  // string is the key under which the paid flag is looked up.
  AchievementDefinition tenKills{"Gunslinger", "Ten outlaws down", 10, TargetValueComparator::EqualOrGreater,
                                 AchievementRewardType::Coins, 50, "Achievements_TenKills"};

  // The granter is static but captures this object, so the destructor has to clear it; otherwise a
  // later payment would write through a dangling pointer. Two modes alive at once would conflict:
  // the second replaces the first's granter, and whichever dies first clears it.
  TestGameMode() { AchievementDefinition::CoinGranter = [this](int amount) { coinsPaid += amount; }; }
  ~TestGameMode() { AchievementDefinition::CoinGranter = nullptr; }
  void OnKills(int kills) { tenKills.TryToReward(kills); }
};

class RewardSystemTest : public ::testing::Test {
 protected:
  RewardSystemTest() : m_prefs(std::make_shared<engine::MemoryPreferenceStore>()) {
    m_services = corvane_test::RecordingServices::Install();
    m_world.MakeCurrent();
    m_world.CreateGameObject("AnalyticsManager")->AddComponent<Corvane::Integration::AnalyticsManager>();
    m_rewards = m_world.CreateGameObject("RewardSystem")->AddComponent<RewardSystem>();
    // Drops whatever was recorded while the components were set up, so that tests can compare
    // complete call lists.
    m_services->Calls.clear();
  }

  // Members are destroyed in reverse order, so the world and its components go first, while the
  // services and this test's own preference store still exist. Keep the world declared after them.
  engine::ScopedPrefs m_prefs;
  corvane_test::ServiceEnvironmentReset m_reset;
  std::shared_ptr<corvane_test::RecordingServices> m_services;
  engine::World m_world;
  RewardSystem* m_rewards = nullptr;
};

TEST_F(RewardSystemTest, WithAdvertsRemovedAnItemUnlockRunsAtOnceAndReportsNothing) {
  Constants::InAppPurchases::SetRemoveAds(true);
  auto action = std::make_shared<CountingAction>();
  m_rewards->SendItemUnlockRewardRequest(RewardType::ItemUnlock, action);
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(m_rewards->currentRewardType, RewardType::ItemUnlock);
  // The list is checked unfiltered, so a recorded call to another service would fail the test too,
  // not just an analytics report.
  EXPECT_TRUE(m_services->Calls.empty());
}

// Which requests grant at once when adverts are removed, and which record what.
TEST_F(RewardSystemTest, EachRequestRecordsItsTypeAndGrantsOnlyAsItShould) {
  Constants::InAppPurchases::SetRemoveAds(true);
  struct Case {
    const char* name;
    std::function<void(RewardSystem&, std::shared_ptr<IRewardAction>)> request;
    RewardType recorded;
    int runs;  // with adverts removed
  };
  // The recorded type does not decide whether a request grants at once: the first two rows record
  // the same type, yet one runs its action and the other does not.
  const Case cases[] = {
      {"UnlockLevel", [](RewardSystem& r, auto a) { r.UnlockLevelRewardRequest(a); }, RewardType::MiniGameUnlock, 1},
      {"UnlockMiniGame", [](RewardSystem& r, auto a) { r.UnlockMiniGameRewardRequest(a); }, RewardType::MiniGameUnlock, 0},
      {"SupplyGift", [](RewardSystem& r, auto a) { r.SendMultipleSupplyGiftRewardRequest(a); },
       RewardType::MultipleGiftSupplies, 1},
      {"CoinGiftShowsTheAdvertAnyway", [](RewardSystem& r, auto a) { r.SendMultipleCoinGiftRewardRequest(30, a); },
       RewardType::MultipleGiftCoin, 0},
      {"CoinShowsTheAdvertAnyway", [](RewardSystem& r, auto a) { r.SendCoinRewardRequest(RewardType::DoubleCoin, 20, a); },
       RewardType::DoubleCoin, 0},
      {"CharacterUnlock", [](RewardSystem& r, auto a) { r.SendItemUnlockRewardRequest(RewardType::CharacterUnlock, a); },
       RewardType::CharacterUnlock, 1},
  };
  for (const Case& c : cases) {
    // A new action per row keeps the run counts apart, while the reward system itself is shared
    // and carries its state from row to row.
    auto action = std::make_shared<CountingAction>();
    c.request(*m_rewards, action);
    EXPECT_EQ(m_rewards->currentRewardType, c.recorded) << c.name;
    EXPECT_EQ(action->runs, c.runs) << c.name;
  }
  // Depends on the row order: the gift request stores 30, the later coin request replaces it with
  // 20, and the character unlock after that leaves it alone.
  EXPECT_EQ(m_rewards->currentDesiredCoinAmount, 20);
  // Run-again and skip-level have no grant: with adverts removed the request fails to its caller.
  EXPECT_THROW(m_rewards->SendRunAgainRewardRequest(std::make_shared<CountingAction>()), engine::NotImplementedException);
  EXPECT_THROW(m_rewards->SendSkipLevelRewardRequest(std::make_shared<CountingAction>()), engine::NotImplementedException);
}

// What each reward kind does when granted, in order: the "reward_" report and the action, or the error.
TEST_F(RewardSystemTest, EachRewardKindReportsAndGrantsInItsOrder) {
  enum class Error { None, NotImplemented, ActionFailed };
  struct Case {
    RewardType type;
    bool reported;  // "reward_<type>" reached the analytics service
    bool actionRuns;
    Error error;
  };
  const Case cases[] = {
      {RewardType::DoubleCoin, true, false, Error::NotImplemented},
      {RewardType::ExtraCoin, true, false, Error::NotImplemented},
      {RewardType::SkipLevel, false, false, Error::NotImplemented},
      {RewardType::RunAgain, false, false, Error::NotImplemented},
      {RewardType::MiniGameRetry, false, false, Error::NotImplemented},
      {RewardType::MultipleGiftCoin, true, true, Error::None},
      {RewardType::MultipleGiftSupplies, true, true, Error::None},
      {RewardType::CharacterUnlock, false, true, Error::None},
      {RewardType::DanceUnlock, false, true, Error::None},
      {RewardType::ItemUnlock, false, true, Error::None},
      {RewardType::LevelUnlock, false, true, Error::None},
      {RewardType::MiniGameUnlock, false, true, Error::None},
  };
  for (const Case& c : cases) {
    // Where the action is not reached, a failing one must change nothing, so both passes expect
    // the same outcome.
    for (bool failingAction : {false, true}) {
      const std::string name = RewardTypeName(c.type) + (failingAction ? " (failing action)" : "");
      m_services->Calls.clear();
      auto action = std::make_shared<CountingAction>();
      action->fail = failingAction;
      // The report, when there is one, comes before the action: the action sees it already sent.
      std::vector<std::string> seenByAction;
      // The callback writes to a local of this pass, so the action must not run once the pass is
      // over. The next pass installs a new action before it grants again.
      action->onRun = [&] { seenByAction = m_services->Of("analytics"); };
      // Setting the fields directly skips the request methods, so only the grant itself is tested.
      m_rewards->currentRewardType = c.type;
      m_rewards->currentRewardAction = action;
      Error error = Error::None;
      try {
        m_rewards->GiveReward();
      } catch (const engine::NotImplementedException&) {
        error = Error::NotImplemented;
      } catch (const std::runtime_error&) {
        error = Error::ActionFailed;
      }
      // A failing MultipleGiftCoin expects ActionFailed, but a failing DoubleCoin still expects
      // NotImplemented, because its action is never reached.
      const Error expected = c.actionRuns && failingAction ? Error::ActionFailed : c.error;
      EXPECT_EQ(error, expected) << name;
      // The whole list is compared, so a duplicate report fails as well. A report already sent
      // stays even when the action then throws.
      const Lines report = c.reported ? Lines{"reward_" + RewardTypeName(c.type) + " [Level=\"Level1\"]"} : Lines{};
      EXPECT_EQ(m_services->Of("analytics"), report) << name;
      EXPECT_EQ(action->runs, c.actionRuns && !failingAction ? 1 : 0) << name;
      // Without a run the captured list stays empty, which would wrongly differ from the report
      // DoubleCoin sends before its error.
      if (c.actionRuns) {
        EXPECT_EQ(seenByAction, report) << name;
      }
    }
  }

  m_rewards->currentRewardType = RewardType::LevelUnlock;
  m_rewards->currentRewardAction = nullptr;
  EXPECT_THROW(m_rewards->GiveReward(), engine::InvalidOperationException);
  // The action is still null here, so this also shows that an unknown type is refused before the
  // missing action is noticed.
  m_rewards->currentRewardType = static_cast<RewardType>(12);
  EXPECT_THROW(m_rewards->GiveReward(), engine::ArgumentOutOfRangeException);
}

TEST(AchievementDefinitionTest, ComparatorsCompareTheTestValueWithTheTarget) {
  struct Case {
    TargetValueComparator comparator;
    // One below, equal to and one above the target of 10: together the three results tell all five
    // comparators apart.
    bool at9, at10, at11;
  };
  for (const Case& c : {Case{TargetValueComparator::EqualOrGreater, false, true, true},
                        Case{TargetValueComparator::EqualOrLess, true, true, false},
                        Case{TargetValueComparator::Equal, false, true, false},
                        Case{TargetValueComparator::GreaterThan, false, false, true},
                        Case{TargetValueComparator::LessThan, true, false, false}}) {
    AchievementDefinition a;
    a.TargetValue = 10;
    a.Comparator = c.comparator;
    EXPECT_EQ(a.IsAchievementConditionSatisfied(9), c.at9) << static_cast<int>(c.comparator);
    EXPECT_EQ(a.IsAchievementConditionSatisfied(10), c.at10) << static_cast<int>(c.comparator);
    EXPECT_EQ(a.IsAchievementConditionSatisfied(11), c.at11) << static_cast<int>(c.comparator);
  }
  AchievementDefinition bad;
  bad.Comparator = static_cast<TargetValueComparator>(0);
  EXPECT_THROW(bad.IsAchievementConditionSatisfied(1), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(AchievementDefinition::GetRewardTypeString(AchievementRewardType::Coins), "Coins");
  // The message is needed as well as the exception type, hence the explicit try block.
  try {
    AchievementDefinition::GetRewardTypeString(static_cast<AchievementRewardType>(0));
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRangeException& e) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(e.what()).rfind("type", 0), 0u);
  }
}

// The game mode pays an achievement once: the log line, the grant, the flag, the report; later calls pay nothing.
TEST_F(RewardSystemTest, AnAchievementPaysOnce) {
  TestGameMode mode;
  engine::LogCapture log;
  mode.OnKills(9);
  EXPECT_EQ(mode.coinsPaid, 0);
  mode.OnKills(10);
  // 12 also meets the condition, so without the stored flag the total would be 100.
  mode.OnKills(12);
  EXPECT_EQ(mode.coinsPaid, 50);
  EXPECT_TRUE(Constants::Achievements::IsAchievementRewarded("Achievements_TenKills"));
  EXPECT_EQ(log.Messages(), (Lines{"Achievement Rewarded: Ten outlaws down. Awarding 50xCoins."}));
  // Already rewarded: the condition's result, and nothing logged.
  log.Clear();
  // True here does not mean that coins were paid, so a caller cannot use the result to detect a
  // payment.
  EXPECT_TRUE(mode.tenKills.TryToReward(11));
  EXPECT_FALSE(mode.tenKills.TryToReward(3));
  EXPECT_TRUE(log.Lines().empty());
}

// No game mode is alive at first, so the coin granter is empty. The flag must be set only after a
// successful grant, or the failed attempt would block the later payment.
TEST_F(RewardSystemTest, AFailedGrantLeavesTheAchievementToBePaidLater) {
  AchievementDefinition a{"T", "Ten", 10, TargetValueComparator::EqualOrGreater, AchievementRewardType::Coins, 5,
                          "Achievements_Ten"};
  engine::LogCapture log;
  // Nothing pays coins yet: the reward is logged first, then refused.
  EXPECT_THROW(a.TryToReward(10), engine::NotImplementedException);
  EXPECT_FALSE(Constants::Achievements::IsAchievementRewarded("Achievements_Ten"));
  EXPECT_EQ(log.Messages(), (Lines{"Achievement Rewarded: Ten. Awarding 5xCoins."}));
  // A reward type outside the enumeration has no text for the line: refused as out of range, nothing logged.
  log.Clear();
  // The copy shares the original's key, which is still unpaid, so the call gets past the
  // already-paid check and reaches the reward type.
  AchievementDefinition odd = a;
  odd.RewardType = static_cast<AchievementRewardType>(2);
  EXPECT_THROW(odd.TryToReward(10), engine::ArgumentOutOfRangeException);
  EXPECT_TRUE(log.Lines().empty());
  // Constructing the mode installs the granter, which serves any definition, including this one
  // that the mode does not own.
  TestGameMode mode;
  EXPECT_TRUE(a.TryToReward(10));
  EXPECT_EQ(mode.coinsPaid, 5);
  EXPECT_TRUE(Constants::Achievements::IsAchievementRewarded("Achievements_Ten"));
}

}  // namespace
