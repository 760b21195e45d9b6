#pragma once
// What the result screens offer for a rewarded advert, and how they ask for it: through the reward system, which
// shows the advert (or grants at once where adverts are removed), and the advert manager, which grants the
// reward once the advert has earned it. An offer is made only when it can be kept now: a rewarded advert is
// loaded, or, for a request that grants at once, adverts are removed.
#include <functional>
#include <memory>

#include "game/progression/reward_system.h"

namespace Corvane::Dueling::CanvasControllers {

// Runs `grant` when the reward is granted.
std::shared_ptr<Controlling::Actions::IRewardAction> RewardAction(std::function<void()> grant);

enum class WhenAdvertsRemoved { GrantAtOnce, ShowAdvertAnyway };
// A reward system to ask, and a rewarded advert (or a grant without one) to pay for the reward; null otherwise.
Controlling::Actions::RewardSystem* RewardOnOffer(WhenAdvertsRemoved whenRemoved);
// A rewarded advert asked for by a screen is on and has not paid yet.
bool RewardedAdvertShowing();

}  // namespace Corvane::Dueling::CanvasControllers
