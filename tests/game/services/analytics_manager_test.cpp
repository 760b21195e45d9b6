#include "game/services/analytics_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using Corvane::Integration::AnalyticsCall;
using Corvane::Integration::AnalyticsManager;

TEST(AnalyticsManagerTest, LevelNamesAreLevelFollowedByTheNumber) {
  EXPECT_EQ(AnalyticsManager::GetLevelName(7), "Level7");
  EXPECT_EQ(AnalyticsManager::GetLevelName(12), "Level12");
  EXPECT_EQ(AnalyticsManager::GetLevelName(0), "Level0");
}

TEST(AnalyticsManagerTest, EveryCallIsRecordedInOrderWithItsValues) {
  engine::World world;
  world.MakeCurrent();
  auto* analytics = world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  std::vector<std::string> observed;
  analytics->OnCallRecorded = [&](const AnalyticsCall& call) { observed.push_back(call.Operation); };

  analytics->SendLevelStartEvent(12);
  analytics->SendLevelCompleteEvent(12, 33.5f, 0.876f);
  analytics->SendLevelFailEvent(1, 2.5f, 0.0f);
  analytics->SendRewardedTypeEvent("Reward_Chest", 3);
  analytics->SendUserRespondedToLocalNotificationEvent("evening", 19, 30);
  analytics->SendRewardedAdDisplayedEvent();

  const auto& calls = analytics->RecordedCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].Operation, "SendLevelStartEvent");
  EXPECT_EQ(calls[0].LevelNo, 12);
  EXPECT_EQ(calls[1].Operation, "SendLevelCompleteEvent");
  EXPECT_FLOAT_EQ(calls[1].PlayTime, 33.5f);
  EXPECT_FLOAT_EQ(calls[1].Progress, 0.876f);
  EXPECT_EQ(calls[2].Operation, "SendLevelFailEvent");
  EXPECT_EQ(calls[2].LevelNo, 1);
  EXPECT_EQ(calls[3].Text, "Reward_Chest");
  EXPECT_EQ(calls[3].LevelNo, 3);
  EXPECT_EQ(calls[4].Text, "evening");
  EXPECT_EQ(calls[4].Hour, 19);
  EXPECT_EQ(calls[4].Minute, 30);
  EXPECT_EQ(calls[5].Operation, "SendRewardedAdDisplayedEvent");
  EXPECT_EQ(observed, (std::vector<std::string>{"SendLevelStartEvent", "SendLevelCompleteEvent",
                                                "SendLevelFailEvent", "SendRewardedTypeEvent",
                                                "SendUserRespondedToLocalNotificationEvent",
                                                "SendRewardedAdDisplayedEvent"}));
  analytics->ClearRecordedCalls();
  EXPECT_TRUE(analytics->RecordedCalls().empty());
}

}  // namespace
