/*
 * Turns a reward request into a grant, either at once or after a rewarded advert. The public
 * request methods differ only in the reward type, the coin amount they may record and what they
 * want done when adverts are removed; all of them go through Request. Request stores the type and
 * action in the component, and GiveReward later reads them from there, so recording has to come
 * before anything that can grant. GiveReward then chooses by type whether to report, run the
 * action or throw.
 */
#include "game/progression/reward_system.h"

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progression/game_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/shell/constants.h"

namespace Corvane::Controlling::Actions {
namespace {

// Indexed by the numeric value of RewardType, so the order must follow the enumeration: value 3
// gives "SkipLevel". These names also form the analytics event names, so changing one changes the
// event that is sent.
const char* const REWARD_TYPE_NAMES[] = {"DoubleCoin",      "RunAgain",     "ExtraCoin",      "SkipLevel",
                                         "MultipleGiftCoin", "CharacterUnlock", "DanceUnlock", "ItemUnlock",
                                         "LevelUnlock",     "MiniGameUnlock", "MiniGameRetry", "MultipleGiftSupplies"};

}  // namespace

std::string RewardTypeName(RewardType type) {
  const int i = static_cast<int>(type);
  // The bound 12 is the length of the table and has to grow with it. A value such as 12 or -1
  // comes back as its decimal text, which lets the error messages name a bad type.
  return i >= 0 && i < 12 ? REWARD_TYPE_NAMES[i] : std::to_string(i);
}

void RewardSystem::Request(RewardType type, std::shared_ptr<IRewardAction> action, WhenAdsRemoved whenRemoved) {
  currentRewardType = type;
  currentRewardAction = std::move(action);
  // With adverts removed, Grant runs GiveReward inside this call, so its exceptions reach the
  // requester, while Nothing leaves the request recorded and grants nothing. ShowAdvert skips this
  // branch and goes on to the advert as if adverts were not removed.
  if (Core::Constants::InAppPurchases::RemoveAds() && whenRemoved != WhenAdsRemoved::ShowAdvert) {
    if (whenRemoved == WhenAdsRemoved::Grant) GiveReward();
    return;
  }
  // The callback carries no type or action of its own: it grants whatever is recorded when it
  // fires. It holds a Ref instead of a plain this because the component may be gone by the time
  // the advert ends, hence the test before the call.
  if (auto* ads = Integration::AdManager::Instance())
    ads->ShowRewarded([self = engine::Ref<RewardSystem>(this)] {
      if (self) self->GiveReward();
      else engine::Log::Warning("No RewardSystem; the earned reward is not granted");
    });
  else engine::Log::Warning("No AdManager; the rewarded advert is not shown");
}

void RewardSystem::UnlockLevelRewardRequest(std::shared_ptr<IRewardAction> a) {
  Request(RewardType::MiniGameUnlock, std::move(a), WhenAdsRemoved::Grant);
}
void RewardSystem::UnlockMiniGameRewardRequest(std::shared_ptr<IRewardAction> a) {
  Request(RewardType::MiniGameUnlock, std::move(a), WhenAdsRemoved::Nothing);
}
void RewardSystem::SendRunAgainRewardRequest(std::shared_ptr<IRewardAction> a) {
  Request(RewardType::MiniGameRetry, std::move(a), WhenAdsRemoved::Grant);
}
void RewardSystem::SendSkipLevelRewardRequest(std::shared_ptr<IRewardAction> a) {
  Request(RewardType::SkipLevel, std::move(a), WhenAdsRemoved::Grant);
}
void RewardSystem::SendCoinRewardRequest(RewardType rewardType, int coinAmount, std::shared_ptr<IRewardAction> a) {
  currentDesiredCoinAmount = coinAmount;
  Request(rewardType, std::move(a), WhenAdsRemoved::ShowAdvert);
}
void RewardSystem::SendItemUnlockRewardRequest(RewardType rewardType, std::shared_ptr<IRewardAction> a) {
  Request(rewardType, std::move(a), WhenAdsRemoved::Grant);
}
void RewardSystem::SendMultipleCoinGiftRewardRequest(int coinAmount, std::shared_ptr<IRewardAction> a) {
  currentDesiredCoinAmount = coinAmount;
  Request(RewardType::MultipleGiftCoin, std::move(a), WhenAdsRemoved::ShowAdvert);
}
void RewardSystem::SendMultipleSupplyGiftRewardRequest(std::shared_ptr<IRewardAction> a) {
  Request(RewardType::MultipleGiftSupplies, std::move(a), WhenAdsRemoved::Grant);
}

void RewardSystem::RunAction() {
  // An empty action is an error here rather than a silent skip. For the gift kinds the report has
  // already been sent by the time this throws.
  if (!currentRewardAction)
    throw engine::InvalidOperationException("RewardSystem.GiveReward: no reward action is recorded for " +
                                            RewardTypeName(currentRewardType));
  currentRewardAction->Action();
}

void RewardSystem::ReportGranted() const {
  auto* analytics = Integration::AnalyticsManager::Instance();
  // Reporting is optional: without an analytics manager the grant goes on unreported.
  if (!analytics) return;
  const auto* game = Corvane::Core::GameManager::Instance();
  // The level number is the cumulative index plus one, so index 4 is reported as level 5. Without
  // a game manager it is 1, the same number the manager gives before any level is prepared.
  const int levelNo = game ? game->GetCumulativeLevelIndex() + 1 : 1;
  engine::GuardedCall("reporting a granted reward", [&] {
    analytics->SendRewardedTypeEvent("reward_" + RewardTypeName(currentRewardType), levelNo);
  });
}

void RewardSystem::GiveReward() {
  switch (currentRewardType) {
    case RewardType::DoubleCoin:
    case RewardType::ExtraCoin:
      ReportGranted();
      // The two coin kinds are reported first and then share the throw below with the kinds that
      // have no report.
      [[fallthrough]];
    case RewardType::SkipLevel:
    case RewardType::RunAgain:
    case RewardType::MiniGameRetry:
      throw engine::NotImplementedException("RewardSystem.GiveReward: no grant exists for " +
                                            RewardTypeName(currentRewardType));
    case RewardType::MultipleGiftCoin:
    case RewardType::MultipleGiftSupplies:
      ReportGranted();
      RunAction();
      return;
    case RewardType::CharacterUnlock:
    case RewardType::DanceUnlock:
    case RewardType::ItemUnlock:
    case RewardType::LevelUnlock:
    case RewardType::MiniGameUnlock:
      RunAction();
      return;
  }
  // The switch has no default, and each named kind returns or throws, so only a number outside the
  // enumeration gets here.
  throw engine::ArgumentOutOfRangeException("RewardSystem.GiveReward: reward type " + RewardTypeName(currentRewardType) +
                                            " is outside the enumeration");
}

}  // namespace Corvane::Controlling::Actions

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Actions::RewardSystem, "RewardSystem",
                          [](engine::TypeBuilder<Corvane::Controlling::Actions::RewardSystem>&) {});
