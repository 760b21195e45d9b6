#pragma once
// The actors' bus events: deaths, disarms, coins and the hit zones' announcements, heard by the duel game, the
// gameplay screen, the wallet display and the autoplay report.
#include <string>

#include "game/progress/player_progress.h"
#include "game/shell/constants.h"
#include "game/shell/event_type.h"

namespace Corvane::Dueling {
class ActorController;
class CharacterController;
}  // namespace Corvane::Dueling

namespace Corvane::Dueling::ActorEvents {

using ::Corvane::Core::EventType;

// A living actor killed by damage whose dealer asked for the announcement.
inline constexpr EventType<ActorController*> ActorIsKilled{PlayerProgress::EVENT_ACTOR_IS_KILLED};
// A character disarmed by a shot (a forced disarm raises nothing).
inline constexpr EventType<CharacterController*> ActorIsDisarmed{PlayerProgress::EVENT_ACTOR_IS_DISARMED};
// Coins the player earned (above 0): a bounty, or the level-end reward the result screen pays out.
inline constexpr EventType<int> MoneyEarned{PlayerProgress::EVENT_MONEY_EARNED};
// One of a hit zone's announcements, drawn with the zone's probability when an enemy or an explosive is hit. Not
// the duel-performance text (DuelEvents::DuelPerformanceAnnouncement), which is another event on the same channel.
inline constexpr EventType<std::string> HitZoneAnnouncement{
    ::Corvane::Controlling::Core::Constants::EVENT_SHOW_ANNOUNCEMENT};

}  // namespace Corvane::Dueling::ActorEvents
