/*
 * Decides whether a screen may offer a reward and wraps the screen's callback in the form the
 * reward system takes. Both questions about adverts read the managers afresh at each call and
 * answer no when a manager is absent.
 */
#include "game/screens/rewarded_offer.h"

#include <utility>

#include "game/services/ad_manager.h"
#include "game/shell/constants.h"

namespace Corvane::Dueling::CanvasControllers {
namespace {

class CallbackRewardAction : public Controlling::Actions::IRewardAction {
 public:
  explicit CallbackRewardAction(std::function<void()> grant) : m_grant(std::move(grant)) {}
  void Action() override {
    // Calling an empty std::function throws, so a reward made without a callback does nothing
    // instead.
    if (m_grant) m_grant();
  }

 private:
  std::function<void()> m_grant;
};

}  // namespace

std::shared_ptr<Controlling::Actions::IRewardAction> RewardAction(std::function<void()> grant) {
  return std::make_shared<CallbackRewardAction>(std::move(grant));
}

Controlling::Actions::RewardSystem* RewardOnOffer(WhenAdvertsRemoved whenRemoved) {
  auto* rewards = Controlling::Actions::RewardSystem::Instance();
  if (!rewards) return nullptr;
  // Skips the advert check only for GrantAtOnce; ShowAdvertAnyway needs a loaded advert even where
  // adverts are removed.
  if (whenRemoved == WhenAdvertsRemoved::GrantAtOnce && Controlling::Core::Constants::InAppPurchases::RemoveAds())
    return rewards;
  const auto* ads = Integration::AdManager::Instance();
  return ads && ads->IsRewardedAdReady() ? rewards : nullptr;
}

bool RewardedAdvertShowing() {
  const auto* ads = Integration::AdManager::Instance();
  return ads && ads->IsRewardedAdShowing();
}

}  // namespace Corvane::Dueling::CanvasControllers
