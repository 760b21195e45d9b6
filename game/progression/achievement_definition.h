#pragma once
// One achievement: a counter compared with a target, and a coin reward paid once. Whether it was paid is kept in
// the preference store under Key ("Achievements_" + name) as 1.
//
// Paying runs in this order: the log line, the grant, the stored flag, the report. A grant that fails leaves the
// flag unset (so it can be paid later) and reports nothing; a paid achievement never pays again.
#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::Controlling::Actions {

enum class AchievementRewardType { Coins = 1 };
enum class TargetValueComparator { EqualOrGreater = 1, EqualOrLess = 2, Equal = 3, GreaterThan = 4, LessThan = 5 };

struct AchievementDefinition {
  std::string Title;
  std::string Explanation;  // in the log line of the reward
  int32_t TargetValue = 0;
  TargetValueComparator Comparator = TargetValueComparator::EqualOrGreater;
  AchievementRewardType RewardType = AchievementRewardType::Coins;
  int32_t RewardAmount = 0;
  std::string Key;  // preference-store key of the rewarded flag

  // testValue against TargetValue; a comparator outside the enumeration throws ArgumentOutOfRangeException.
  bool IsAchievementConditionSatisfied(int testValue) const;
  // Returns the condition's result. When it holds and the flag is not set: logs
  // "Achievement Rewarded: {Explanation}. Awarding {RewardAmount}x{type}.", grants, sets the flag and reports the
  // achievement to the achievements service. A failing grant throws to the caller.
  bool TryToReward(int testValue) const;
  // "Coins"; any other value throws ArgumentOutOfRangeException naming the parameter "type".
  static std::string GetRewardTypeString(AchievementRewardType type);

  // How coins are paid: a game mode that pays coins installs it. Unset, a coin reward throws
  // NotImplementedException.
  static inline std::function<void(int amount)> CoinGranter;
};

// Reserved for the list of achievements; none is defined yet.
class AchievementRegistry {};

}  // namespace Corvane::Controlling::Actions
