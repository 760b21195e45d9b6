/*
 * Tests the life of a shared SessionKey, which dies once for all its holders and is replaced
 * rather than revived, and the starting values of PlayerSessionInformation.
 */
#include "game/shell/session_key.h"

#include <gtest/gtest.h>

#include "game/shell/player_session_information.h"

namespace {

using Corvane::Controlling::Core::SessionKey;

TEST(SessionKeyTest, FreshKeysAreAliveAndCreationTakesTheGivenState) {
  EXPECT_TRUE(SessionKey::Fresh()->Alive());
  EXPECT_TRUE(SessionKey(true).Alive());
  EXPECT_FALSE(SessionKey(false).Alive());
}

TEST(SessionKeyTest, DieInvalidatesTheKeyForEveryHolder) {
  auto key = SessionKey::Fresh();
  // Copies the pointer, not the key, so both names see the same death.
  auto otherHolder = key;
  key->Die();
  EXPECT_FALSE(otherHolder->Alive());
}

TEST(SessionKeyTest, RefreshReturnsALiveKeyAndLeavesTheFirstDeadForGood) {
  auto first = SessionKey::Fresh();
  auto holder = first;
  auto second = first->Refresh();
  EXPECT_TRUE(second->Alive());
  EXPECT_NE(second, first);
  EXPECT_FALSE(holder->Alive());
  // Refreshing a key that is already dead must not bring it back either.
  first->Refresh();
  EXPECT_FALSE(first->Alive());
}

TEST(PlayerSessionInformationTest, CoinGainIsTheCoinTriggerHitCountAndOptionalsStartAbsent) {
  Corvane::Controlling::PlayerSessionInformation info;
  EXPECT_FALSE(info.VictoryBeaconPlaceHolderPointer.has_value());
  EXPECT_FALSE(info.FinishTime.has_value());
  EXPECT_EQ(info.CoinGain(), 0);
  // CoinGain is worked out from this count on request, so it follows the change at once.
  info.CoinTriggerHitCount = 17;
  EXPECT_EQ(info.CoinGain(), 17);
}

}  // namespace
