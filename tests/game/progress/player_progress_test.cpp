/*
 * Checks the static PlayerProgress accessors against the preference store from both sides: values
 * set through them must appear under exact key strings, and values put straight into the store
 * must come back through the getters. The accessors hold no state of their own, so the current
 * store is the only thing the tests share with them. Reopen is placed between writing and reading
 * where a value has to outlast the session. The last two tests need no store and pin constants
 * that other code relies on.
 */
#include "game/progress/player_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "tests/game/support/checkpoint_recorder.h"
#include "tests/game/support/preference_store_fixture.h"

namespace {

using Corvane::Dueling::PlayerProgress;

// Adds nothing to the fixture; it gives the suite its own name for the instantiation further down.
// Each test counts on starting with a store that holds none of these keys.
class PlayerProgressTest : public corvane_test::PreferenceStoreFixture {};

// These are the values a getter returns when its key is absent. The highest completed level is -1
// because 0 is already a valid index. A negative enemy type such as -2 is an ordinary type with no
// kills yet, and the remove-ads flag starts out true.
TEST_P(PlayerProgressTest, FreshInstallationDefaults) {
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25);
  EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 0);
  EXPECT_EQ(PlayerProgress::GetCurrentAccuracyUpgradeLevel(), 0);
  EXPECT_FLOAT_EQ(PlayerProgress::GetRewardProgress(), 0.0f);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(3), 0);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(-2), 0);
  EXPECT_EQ(PlayerProgress::GetTotalKillCount(), 0);
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 0);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1);
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "DefaultWeaponIdIsNotSpecified");
  EXPECT_FALSE(PlayerProgress::IsRewardOffered("weapons/rifle"));
  EXPECT_FALSE(PlayerProgress::IsRewardClaimed("weapons/rifle"));
  EXPECT_FLOAT_EQ(PlayerProgress::Volume(), 1.0f);
  EXPECT_TRUE(PlayerProgress::GetHapticsEnabled());
  EXPECT_TRUE(PlayerProgress::GetRemoveAdsPurchased());
}

// Saved values are found only by these strings, so changing one would make existing progress read
// as its default. Ids and numbers are appended unaltered: the slash in "weapons/rifle", the space
// in "Gun 2" and the minus sign of -14 all end up in the key.
TEST_P(PlayerProgressTest, KeyMakersGiveTheExactKeys) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {PlayerProgress::MakePlayerWealthKey(), "Dueling.PlayerWallet"},
      {PlayerProgress::MakeCurrentDamageMultiplierLevelKey(), "Dueling.PlayerDamageMultiplierLevel"},
      {PlayerProgress::MakeCurrentAccuracyMultiplierLevelKey(), "Dueling.PlayerAccuracyMultiplierLevel"},
      {PlayerProgress::MakeRewardProgressKey(), "Dueling.RewardProgress"},
      {PlayerProgress::MakeEnemyTypeKillCountKey(3), "Dueling.PlayerProgress_KillCount_3"},
      {PlayerProgress::MakeEnemyTypeKillCountKey(-14), "Dueling.PlayerProgress_KillCount_-14"},
      {PlayerProgress::MakeTotalKillCountKey(), "Dueling.PlayerProgress_TotalKillCount"},
      {PlayerProgress::MakeDisarmCountKey(), "Dueling.PlayerProgress_DisarmCount"},
      {PlayerProgress::MakeHighestCompletedLevelIndexKey(), "Dueling.PlayerProgress_HighestCompletedLevelIndex"},
      {PlayerProgress::MakePlayerWeaponIdKey(), "Dueling.PlayerProgress_PlayerWeaponId"},
      {PlayerProgress::MakeRewardOfferedKey("weapons/rifle"), "Dueling.PlayerProgress_IsRewardOffered_weapons/rifle"},
      {PlayerProgress::MakeRewardClaimedKey("Gun 2"), "Dueling.PlayerProgress_IsRewardClaimed_Gun 2"},
      {PlayerProgress::VOLUME_KEY, "Dueling.GameOptions_Volume"},
      {PlayerProgress::MakeHapticsEnabledKey(), "Dueling.GameOptions_HapticsEnabled"},
      {PlayerProgress::MakeRemoveAdsPurchasedKey(), "Dueling.GameOptions_RemoveAdsPurchased"},
  };
  for (const auto& [made, expected] : keys) EXPECT_EQ(made, expected);
}

// The level accessors do not share a name: what SetCurrentDamageMultiplierLevel writes is read by
// GetCurrentDamageUpgradeLevel, and the accuracy pair works the same way. Checking the raw key as
// well as the getter catches a setter and getter that agree with each other on a wrong key.
TEST_P(PlayerProgressTest, SettersWriteUnderTheirKeysAndGettersReadThemBack) {
  PlayerProgress::SetPlayerWealth(140);
  PlayerProgress::SetCurrentDamageMultiplierLevel(4);
  PlayerProgress::SetCurrentAccuracyMultiplierLevel(6);
  PlayerProgress::SetRewardProgress(0.5f);
  PlayerProgress::SetHighestCompletedLevelIndex(11);
  PlayerProgress::SetCurrentWeaponId("weapons/revolver");
  PlayerProgress::SetVolume(0.25f);
  PlayerProgress::SetHapticsEnabled(false);
  PlayerProgress::SetRemoveAdsPurchased(false);
  Reopen();
  EXPECT_EQ(Store().GetInt("Dueling.PlayerWallet"), 140);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerDamageMultiplierLevel"), 4);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerAccuracyMultiplierLevel"), 6);
  EXPECT_FLOAT_EQ(Store().GetFloat("Dueling.RewardProgress"), 0.5f);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_HighestCompletedLevelIndex"), 11);
  EXPECT_EQ(Store().GetString("Dueling.PlayerProgress_PlayerWeaponId"), "weapons/revolver");
  EXPECT_FLOAT_EQ(Store().GetFloat("Dueling.GameOptions_Volume"), 0.25f);
  // The fallback of -1 tells a stored 0 from a missing key, which would otherwise both read as 0.
  EXPECT_EQ(Store().GetInt("Dueling.GameOptions_HapticsEnabled", -1), 0);
  EXPECT_EQ(Store().GetInt("Dueling.GameOptions_RemoveAdsPurchased", -1), 0);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 140);
  EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 4);
  EXPECT_EQ(PlayerProgress::GetCurrentAccuracyUpgradeLevel(), 6);
  EXPECT_FLOAT_EQ(PlayerProgress::GetRewardProgress(), 0.5f);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 11);
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "weapons/revolver");
  EXPECT_FLOAT_EQ(PlayerProgress::Volume(), 0.25f);
  EXPECT_FALSE(PlayerProgress::GetHapticsEnabled());
  EXPECT_FALSE(PlayerProgress::GetRemoveAdsPurchased());
  PlayerProgress::SetHapticsEnabled(true);
  EXPECT_EQ(Store().GetInt("Dueling.GameOptions_HapticsEnabled", -1), 1);
}

// Flags are stored as integers and read as "not zero", so 5 and -1 both count as true. The
// remove-ads flag is tested with a stored 0 because its default is true, so a false result can
// only come from the store.
TEST_P(PlayerProgressTest, AnyNonZeroStoredFlagReadsTrue) {
  Store().SetInt("Dueling.GameOptions_HapticsEnabled", 5);
  Store().SetInt("Dueling.PlayerProgress_IsRewardOffered_R", -1);
  Store().SetInt("Dueling.GameOptions_RemoveAdsPurchased", 0);
  EXPECT_TRUE(PlayerProgress::GetHapticsEnabled());
  EXPECT_TRUE(PlayerProgress::IsRewardOffered("R"));
  EXPECT_FALSE(PlayerProgress::GetRemoveAdsPurchased());
}

// One call raises two counters, the one for the given type and the total. Two kills of type 3 and
// one of type -7 therefore leave 2, 1 and a total of 3. Calling IncrementTotalKillCount as well
// for the same kill would count it twice.
TEST_P(PlayerProgressTest, KillsCountPerKindAndInTotal) {
  PlayerProgress::IncrementEnemyTypeKillCount(3);
  PlayerProgress::IncrementEnemyTypeKillCount(3);
  PlayerProgress::IncrementEnemyTypeKillCount(-7);
  Reopen();
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_KillCount_3"), 2);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_KillCount_-7"), 1);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_TotalKillCount"), 3);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(3), 2);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(4), 0);
  EXPECT_EQ(PlayerProgress::GetTotalKillCount(), 3);
}

// The total is a counter of its own, not a sum over the types. It starts at 10, gains 1 from the
// per-type call and 1 from the direct call, and ends at 12, while type 1 goes from 4 to 5.
TEST_P(PlayerProgressTest, TheTotalCountsEveryPerKindIncrementOnTopOfWhatWasStored) {
  Store().SetInt("Dueling.PlayerProgress_TotalKillCount", 10);
  Store().SetInt("Dueling.PlayerProgress_KillCount_1", 4);
  PlayerProgress::IncrementEnemyTypeKillCount(1);
  PlayerProgress::IncrementTotalKillCount();
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(1), 5);
  EXPECT_EQ(PlayerProgress::GetTotalKillCount(), 12);
}

TEST_P(PlayerProgressTest, DisarmsCountUp) {
  PlayerProgress::IncrementDisarmCount();
  PlayerProgress::IncrementDisarmCount();
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 2);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_DisarmCount"), 2);
}

TEST_P(PlayerProgressTest, WalletIncrementsAndDecrementsFromTheDefault) {
  // No wallet value is stored yet, so the first change starts from the default of 25 and writes
  // 35. A fallback of 0 here would lose the starting money.
  PlayerProgress::IncrementPlayerWealth(10);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerWallet"), 35);
  PlayerProgress::DecrementPlayerWealth(20);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 15);
  // Neither the sign nor the balance is checked.
  PlayerProgress::DecrementPlayerWealth(40);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), -25);
  PlayerProgress::IncrementPlayerWealth(-5);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), -30);
}

// The sum has to be clamped to the int range, since signed overflow is undefined in C++ and a
// wrapped result would turn a fortune into a debt.
TEST_P(PlayerProgressTest, WalletSumsSaturateInsteadOfWrapping) {
  PlayerProgress::SetPlayerWealth(INT_MAX - 1);
  PlayerProgress::IncrementPlayerWealth(10);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), INT_MAX);
  PlayerProgress::SetPlayerWealth(INT_MIN + 1);
  PlayerProgress::DecrementPlayerWealth(10);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), INT_MIN);
  PlayerProgress::SetPlayerWealth(0);
  // INT_MIN cannot be negated within an int, so turning this into an increment by the negated
  // amount would overflow. The true result, 0 + 2147483648, is one above INT_MAX and is clamped to
  // it.
  PlayerProgress::DecrementPlayerWealth(INT_MIN);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), INT_MAX);
}

// Progress may pass 1 and is stored that way: 0.95 + 0.13 gives 1.08, and another 0.13 gives 1.21.
// Nothing in the increment resets it or carries the excess over, so a reader must be ready for
// values above 1.
TEST_P(PlayerProgressTest, RewardProgressAddsWithoutAnUpperBound) {
  PlayerProgress::SetRewardProgress(0.95f);
  PlayerProgress::IncrementRewardProgress(PlayerProgress::REWARD_PROGRESS_PER_COMPLETED_LEVEL);
  Reopen();
  EXPECT_NEAR(PlayerProgress::GetRewardProgress(), 1.08f, 1e-6f);
  PlayerProgress::IncrementRewardProgress(0.13f);
  EXPECT_NEAR(PlayerProgress::GetRewardProgress(), 1.21f, 1e-6f);
}

TEST_P(PlayerProgressTest, OfferingARewardLeavesItsClaimedFlagAlone) {
  PlayerProgress::SetRewardAsOffered("R");
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_IsRewardOffered_R", -1), 1);
  // Testing for the key, not just for a false flag, shows that offering a reward writes nothing at
  // all under the claimed key.
  EXPECT_FALSE(Store().HasKey("Dueling.PlayerProgress_IsRewardClaimed_R"));
  EXPECT_TRUE(PlayerProgress::IsRewardOffered("R"));
  EXPECT_FALSE(PlayerProgress::IsRewardClaimed("R"));
  // Reward ids are case sensitive because they become part of the key.
  EXPECT_FALSE(PlayerProgress::IsRewardOffered("r"));
  PlayerProgress::SetRewardAsClaimed("R");
  EXPECT_EQ(Store().GetInt("Dueling.PlayerProgress_IsRewardClaimed_R", -1), 1);
  EXPECT_TRUE(PlayerProgress::IsRewardClaimed("R"));
}

TEST_P(PlayerProgressTest, ACollectedRewardIsACheckpointTakenAfterTheFlagIsStored) {
  // The recorder wraps the store that is current at this point and is given a probe to run at each
  // checkpoint. What the probe returns is kept in Checkpoints, so the list shows both how many
  // were taken and what a reader would have seen at that moment.
  auto recorder = std::make_shared<corvane_test::CheckpointRecorder>(engine::Prefs::CurrentShared(), [] {
    return std::string(PlayerProgress::IsRewardClaimed("R") ? "claimed" : "not claimed");
  });
  // From here to the end of the test, PlayerProgress works through the recorder. The recorder has
  // to be built first, since it takes the previous store from CurrentShared.
  engine::ScopedPrefs scope(recorder);
  PlayerProgress::SetRewardAsOffered("R");
  PlayerProgress::IncrementRewardProgress(0.13f);
  EXPECT_TRUE(recorder->Checkpoints.empty()) << "ordinary writes take no checkpoint";
  PlayerProgress::SetRewardAsClaimed("R");
  // Exactly one entry is expected. A setter that took its checkpoint before storing the flag would
  // leave "not claimed" here, meaning the claim might not be part of what was made durable.
  EXPECT_EQ(recorder->Checkpoints, std::vector<std::string>{"claimed"});
}

// Neither getters nor setters clamp. A level of 999, an index of -50 and volumes of 3 or -0.5 come
// through unchanged, so code that uses them as an index or a gain has to apply its own limits.
TEST_P(PlayerProgressTest, OutOfRangeValuesPassThroughAsStored) {
  Store().SetInt("Dueling.PlayerDamageMultiplierLevel", 999);
  Store().SetInt("Dueling.PlayerProgress_HighestCompletedLevelIndex", -50);
  Store().SetFloat("Dueling.GameOptions_Volume", 3.0f);
  EXPECT_EQ(PlayerProgress::GetCurrentDamageUpgradeLevel(), 999);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -50);
  EXPECT_FLOAT_EQ(PlayerProgress::Volume(), 3.0f);
  PlayerProgress::SetVolume(-0.5f);
  EXPECT_FLOAT_EQ(PlayerProgress::Volume(), -0.5f);
}

// A mismatch of kind is treated like a missing key and nothing is converted: text under the wallet
// key gives 25, and the number 4 under the weapon key gives the default id rather than "4".
TEST_P(PlayerProgressTest, AValueOfTheWrongKindReadsAsTheDefault) {
  Store().SetString("Dueling.PlayerWallet", "lots");
  Store().SetInt("Dueling.PlayerProgress_PlayerWeaponId", 4);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25);
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "DefaultWeaponIdIsNotSpecified");
}

TEST_P(PlayerProgressTest, AWriteIsSeenAtOnceByEveryReaderWithoutACache) {
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25);
  Store().SetInt("Dueling.PlayerWallet", 7);  // as another part of the game would
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 7);
  // The decrement reads the store again before it subtracts, so 7 - 2 leaves 5. Working from the
  // 25 read earlier would leave 23 and discard the other write.
  PlayerProgress::DecrementPlayerWealth(2);
  EXPECT_EQ(Store().GetInt("Dueling.PlayerWallet"), 5);
}

// Tests written with TEST_P run only once their suite is instantiated, so removing this line would
// silence all of those above.
CORVANE_INSTANTIATE_STORE_SUITE(PlayerProgressTest);

// Senders and listeners meet only through these spellings; a changed letter silently cuts a connection.
TEST(PlayerProgressConstantsTest, EventNamesAreSpelledExactly) {
  // The texts cannot be derived from the constant names. EVENT_SET_CURRENT_SHOT_END_TIME has no
  // "Set" in its text, and EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON has no "Ui", although
  // EVENT_ENABLE_UI_GAME_CONTROLS does. A new event needs its own row here to be covered.
  const std::vector<std::pair<std::string, std::string>> names = {
      {PlayerProgress::EVENT_START_COUNTDOWN, "StartCountdownEvent"},
      {PlayerProgress::EVENT_END_COUNTDOWN, "EndCountdownEvent"},
      {PlayerProgress::EVENT_FORCE_END_GAME, "ForceEndGameEvent"},
      {PlayerProgress::EVENT_LEVEL_COMPLETED, "LevelCompletedEvent"},
      {PlayerProgress::EVENT_LEVEL_FAILED, "LevelFailedEvent"},
      {PlayerProgress::EVENT_SHOOTOUT_COMPLETED, "ShootoutCompletedEvent"},
      {PlayerProgress::EVENT_START_LEVEL, "StartLevelEvent"},
      {PlayerProgress::EVENT_PLAYER_START_DRAG, "PlayerStartDragEvent"},
      {PlayerProgress::EVENT_PLAYER_FIRST_INPUT, "PlayerFirstInputEvent"},
      {PlayerProgress::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, "EnableExitToMenuButtonEvent"},
      {PlayerProgress::EVENT_SET_CURRENT_SHOT_END_TIME, "CurrentShotEndTimeEvent"},
      {PlayerProgress::EVENT_END_OF_PLAYERS_SINGLE_AIMING_TIME, "EndOfPlayersSingleAimingTimeEvent"},
      {PlayerProgress::EVENT_END_OF_PLAYERS_TOTAL_AIMING_TIME, "EndOfPlayersTotalAimingTimeEvent"},
      {PlayerProgress::EVENT_FORCE_REGISTER_PLAYER_SHOT, "ForceRegisterPlayerShotEvent"},
      {PlayerProgress::EVENT_REGISTER_PLAYER_SHOT, "RegisterPlayerShotEvent"},
      {PlayerProgress::EVENT_ENABLE_UI_GAME_CONTROLS, "EnableUiGameControlsEvent"},
      {PlayerProgress::EVENT_UPDATE_SHOT_TARGETS, "UpdateShotTargetsEvent"},
      {PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS, "ShowIngameStoreCanvasEvent"},
      {PlayerProgress::EVENT_HIDE_INGAME_STORE_CANVAS, "HideIngameStoreCanvasEvent"},
      {PlayerProgress::EVENT_ACTOR_IS_KILLED, "ActorIsKilledEvent"},
      {PlayerProgress::EVENT_ACTOR_IS_DISARMED, "ActorIsDisarmedEvent"},
      {PlayerProgress::EVENT_MONEY_EARNED, "MoneyEarnedEvent"},
      {PlayerProgress::EVENT_MONEY_SPENT, "MoneySpentEvent"},
      {PlayerProgress::EVENT_SHOW_REWARD_CLAIM_SCREEN, "ShowRewardClaimScreenEvent"},
      {PlayerProgress::EVENT_UPDATE_LEVEL_PROGRESS_BAR, "UpdateLevelProgressBarEvent"},
      {PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT_WITH_HEARTBEAT, "ShowLevelAnnouncementWithHeartbeatEvent"},
      {PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT, "ShowLevelAnnouncementEvent"},
      {PlayerProgress::EVENT_HIDE_LEVEL_ANNOUNCEMENT, "HideLevelAnnouncementEvent"},
      {PlayerProgress::EVENT_SHOW_ANNOUNCEMENT, "ShowAnnouncementEvent"},
  };
  // Both sides are std::string, so the characters are compared and not the addresses of two
  // literals.
  for (const auto& [constant, expected] : names) EXPECT_EQ(constant, expected);
}

TEST(PlayerProgressConstantsTest, LayersAndTuning) {
  EXPECT_EQ(PlayerProgress::LAYER_INDEX_GROUND, 9);
  EXPECT_EQ(PlayerProgress::LAYER_INDEX_ENVIRONMENT, 10);
  // Layer indices become bits when they are combined into a mask: 1 << 9 is 512 and 1 << 10 is
  // 1024, together 1536. Moving either layer changes every mask built this way.
  EXPECT_EQ((1 << PlayerProgress::LAYER_INDEX_GROUND) | (1 << PlayerProgress::LAYER_INDEX_ENVIRONMENT), 1536);
  const std::vector<std::pair<float, float>> tuning = {
      {PlayerProgress::DAMAGE_UPGRADE_BASE_PRICE, 20.0f},
      {PlayerProgress::DAMAGE_UPGRADE_COST_INCREMENT, 2.0f},
      {PlayerProgress::DAMAGE_INCREMENT_PER_UPGRADE, 0.01f},
      {PlayerProgress::ACCURACY_UPGRADE_BASE_PRICE, 20.0f},
      {PlayerProgress::ACCURACY_UPGRADE_COST_INCREMENT, 2.0f},
      {PlayerProgress::ACCURACY_INCREMENT_PER_UPGRADE, 0.01f},
      {PlayerProgress::REWARD_PROGRESS_PER_COMPLETED_LEVEL, 0.13f},
      {PlayerProgress::REWARD_PROGRESS_PER_DAMAGE_UPGRADE, 0.1f},
      {PlayerProgress::DEFAULT_VOLUME, 1.0f},
  };
  // The pairs carry no names, so the row number, counted from 0, is what leads from a failure back
  // to its constant.
  for (size_t i = 0; i < tuning.size(); ++i) EXPECT_FLOAT_EQ(tuning[i].first, tuning[i].second) << "row " << i;
}

}  // namespace
