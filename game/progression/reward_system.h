#pragma once
// Rewards paid for by watching a rewarded advert. A request records what is to be granted and the action that
// grants it (replacing any earlier request), then shows a rewarded advert, or grants at once when adverts are
// removed. The advert manager calls GiveReward when the advert has earned its reward.
//
// The kinds that are reported send their "reward_" event before the grant runs, so a grant that fails (or a kind
// without one) has been reported all the same.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/shell/manager.h"

namespace Corvane::Controlling::Actions {

enum class RewardType : int32_t {
  DoubleCoin = 0,
  RunAgain = 1,
  ExtraCoin = 2,
  SkipLevel = 3,
  MultipleGiftCoin = 4,
  CharacterUnlock = 5,
  DanceUnlock = 6,
  ItemUnlock = 7,
  LevelUnlock = 8,
  MiniGameUnlock = 9,
  MiniGameRetry = 10,
  MultipleGiftSupplies = 11,
};
// "DoubleCoin" ... ; the number in decimal for a value outside the enumeration.
std::string RewardTypeName(RewardType type);

// Performs a reward (unlocks the item, the level, ...); supplied by the requester.
class IRewardAction {
 public:
  virtual ~IRewardAction() = default;
  virtual void Action() = 0;
};

class RewardSystem : public Manager<RewardSystem> {
 public:
  RewardType currentRewardType = RewardType::DoubleCoin;
  int currentDesiredCoinAmount = 0;  // recorded by the coin requests; read by nothing yet
  std::shared_ptr<IRewardAction> currentRewardAction;
  std::function<void()> GiveRewardAction;  // a slot for content; not invoked

  void UnlockLevelRewardRequest(std::shared_ptr<IRewardAction> rewardAction);
  // Grants nothing when adverts are removed, unlike its sister requests.
  void UnlockMiniGameRewardRequest(std::shared_ptr<IRewardAction> rewardAction);
  void SendRunAgainRewardRequest(std::shared_ptr<IRewardAction> rewardAction);
  void SendSkipLevelRewardRequest(std::shared_ptr<IRewardAction> rewardAction);
  // Coin rewards always show the advert, even when adverts are removed.
  void SendCoinRewardRequest(RewardType rewardType, int coinAmount, std::shared_ptr<IRewardAction> rewardAction);
  void SendItemUnlockRewardRequest(RewardType rewardType, std::shared_ptr<IRewardAction> rewardAction);
  void SendMultipleCoinGiftRewardRequest(int coinAmount, std::shared_ptr<IRewardAction> rewardAction);
  void SendMultipleSupplyGiftRewardRequest(std::shared_ptr<IRewardAction> rewardAction);

  // Grants the recorded reward. DoubleCoin and ExtraCoin send the rewarded-type analytics event ("reward_" +
  // type name) and throw NotImplementedException; SkipLevel, RunAgain and MiniGameRetry throw it without a report.
  // The gift kinds send the event and then run the action; the unlock kinds run the action. A recorded action
  // that is empty throws InvalidOperationException; a type outside the enumeration ArgumentOutOfRangeException.
  void GiveReward();

 private:
  enum class WhenAdsRemoved { Grant, Nothing, ShowAdvert };
  void Request(RewardType type, std::shared_ptr<IRewardAction> action, WhenAdsRemoved whenRemoved);
  void RunAction();
  void ReportGranted() const;
};

}  // namespace Corvane::Controlling::Actions
