/*
 * Pins the exact wording of the two result texts, each through a table of inputs and the full
 * string expected for them.
 */
#include "game/screens/result_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace RT = Corvane::Dueling::CanvasControllers::ResultTexts;

// Negative coins, reputation and requirement each read as 0, and so does a reputation that is not
// a number, while the requirement beside it stays 33.
TEST(ResultTexts, TheLevelSummaryNamesCoinsReputationAndWallet) {
  struct Case {
    int coins;
    float reputation;
    int required, wallet;
    const char* says;
  } cases[] = {
      {10, 24.0f, 20, 35, "Coins earned +$10   Reputation 24 of 20\nWallet $35"},
      {0, 30.9f, 30, 25, "Coins earned +$0   Reputation 30 of 30\nWallet $25"},   // whole points, rounded down
      {-4, -2.0f, -1, 7, "Coins earned +$0   Reputation 0 of 0\nWallet $7"},        // nothing below zero
      {3, std::numeric_limits<float>::quiet_NaN(), 33, 0, "Coins earned +$3   Reputation 0 of 33\nWallet $0"},
  };
  for (const Case& c : cases) EXPECT_EQ(RT::LevelSummary(c.coins, c.reputation, c.required, c.wallet), c.says);
}

// The wording turns on both counts: 2 of 2 means nobody fell, 1 of 1 speaks of a single opponent,
// 1 of 2 takes "was" and 2 of 3 "were". With no members at all, only the time is blamed.
TEST(ResultTexts, TheFailureSaysWhoStoodOrThatTheGangDrewFirst) {
  struct Case {
    int standing, members;
    const char* says;
  } cases[] = {
      {2, 2, "The gang drew first, none of them down: drag up and let go on a marker."},
      {1, 1, "Your opponent drew first: drag up and let go on a marker before the draw."},
      {1, 2, "1 of 2 was still standing when the gang drew: every one must fall."},
      {2, 3, "2 of 3 were still standing when the gang drew: every one must fall."},
      {0, 0, "The time to aim ran out."},
  };
  for (const Case& c : cases) EXPECT_EQ(RT::FailureReason(c.standing, c.members), c.says) << c.standing << "/" << c.members;
}
