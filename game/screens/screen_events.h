#pragma once
// The bus events that screens raise for other screens (and the autoplay report): payments in the in-game store
// and the way from the level's success to the reward chest. What the screens tell the duel is declared with the
// duel (game/duel/duel_events.h).
#include "game/progress/player_progress.h"
#include "game/shell/event_type.h"

namespace Corvane::Dueling::CanvasControllers::ScreenEvents {

using ::Corvane::Core::EventType;

// The price of an upgrade just bought in the in-game store.
inline constexpr EventType<int> MoneySpent{PlayerProgress::EVENT_MONEY_SPENT};
// The level-success screen's continue, when a chest is due.
inline constexpr EventType<> ShowRewardClaimScreen{PlayerProgress::EVENT_SHOW_REWARD_CLAIM_SCREEN};

}  // namespace Corvane::Dueling::CanvasControllers::ScreenEvents
