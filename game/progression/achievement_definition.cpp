/*
 * Tests a counter against an achievement's target and pays the coins the first time the test
 * holds. TryToReward ties the parts together: it asks the condition, then the stored flag, and
 * pays through CoinGranter. That function is static and shared by all definitions, so it must be
 * installed before the first reward falls due.
 */
#include "game/progression/achievement_definition.h"

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/game_center_manager.h"
#include "game/shell/constants.h"

namespace Corvane::Controlling::Actions {

bool AchievementDefinition::IsAchievementConditionSatisfied(int testValue) const {
  // There is no default label, so a value outside the enumeration, such as 0, leaves the switch
  // and reaches the throw.
  switch (Comparator) {
    case TargetValueComparator::EqualOrGreater: return testValue >= TargetValue;
    case TargetValueComparator::EqualOrLess: return testValue <= TargetValue;
    case TargetValueComparator::Equal: return testValue == TargetValue;
    case TargetValueComparator::GreaterThan: return testValue > TargetValue;
    case TargetValueComparator::LessThan: return testValue < TargetValue;
  }
  throw engine::ArgumentOutOfRangeException("Comparator: " + std::to_string(static_cast<int>(Comparator)) +
                                            " is not a TargetValueComparator");
}

std::string AchievementDefinition::GetRewardTypeString(AchievementRewardType type) {
  if (type == AchievementRewardType::Coins) return "Coins";
  throw engine::ArgumentOutOfRangeException("type: " + std::to_string(static_cast<int>(type)) +
                                            " is not an AchievementRewardType");
}

bool AchievementDefinition::TryToReward(int testValue) const {
  const bool satisfied = IsAchievementConditionSatisfied(testValue);
  // An achievement already paid still returns true: the result says whether the condition holds,
  // not whether coins were just paid.
  if (!satisfied || Core::Constants::Achievements::IsAchievementRewarded(Key)) return satisfied;
  // Building this text also checks RewardType, as an unknown type throws here before anything is
  // granted or stored.
  engine::Log::Message("Achievement Rewarded: " + Explanation + ". Awarding " + std::to_string(RewardAmount) + "x" +
                       GetRewardTypeString(RewardType) + ".");
  // A throw here or in the grant skips the flag, so the next call tries again and logs the line
  // again.
  if (!CoinGranter) throw engine::NotImplementedException("Coin rewards of achievements are not implemented");
  CoinGranter(RewardAmount);
  // Set before the report, so trouble in reporting cannot lead to a second payment.
  Core::Constants::Achievements::SetAchievementRewarded(Key, 1);
  if (auto* gameCenter = Integration::GameCenterManager::Instance())
    engine::GuardedCall("reporting an achievement", [&] { gameCenter->ReportAchievementCompleted(Key); });
  return true;
}

}  // namespace Corvane::Controlling::Actions

using Corvane::Controlling::Actions::AchievementDefinition;
using Corvane::Controlling::Actions::AchievementRewardType;
using Corvane::Controlling::Actions::TargetValueComparator;

ENGINE_REGISTER_ENUM(AchievementRewardType, "AchievementRewardType", {{"Coins", AchievementRewardType::Coins}})
ENGINE_REGISTER_ENUM(TargetValueComparator, "TargetValueComparator",
                     {{"EqualOrGreater", TargetValueComparator::EqualOrGreater},
                      {"EqualOrLess", TargetValueComparator::EqualOrLess},
                      {"Equal", TargetValueComparator::Equal},
                      {"GreaterThan", TargetValueComparator::GreaterThan},
                      {"LessThan", TargetValueComparator::LessThan}})
ENGINE_REGISTER_STRUCT(AchievementDefinition, "AchievementDefinition",
                       [](engine::TypeBuilder<AchievementDefinition>& t) {
  // Key carries Required: the paid flag is stored under it, so two achievements sharing a key
  // would share one payment.
  t.Field("Title", &AchievementDefinition::Title)
      .Field("Explanation", &AchievementDefinition::Explanation)
      .Field("TargetValue", &AchievementDefinition::TargetValue)
      .Field("Comparator", &AchievementDefinition::Comparator)
      .Field("RewardType", &AchievementDefinition::RewardType)
      .Field("RewardAmount", &AchievementDefinition::RewardAmount)
      .Field("Key", &AchievementDefinition::Key)
      .Required();
});
