// The game's typed events against the system's table of names and payloads: a typed event wired to the wrong
// constant, or given the wrong payload, would connect senders and listeners that were never meant to meet (or
// none at all) and still compile.
#include "game/duel/duel_events.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/actors/actor_events.h"
#include "game/progression/progression_events.h"
#include "game/screens/screen_events.h"

namespace {

namespace Duel = Corvane::Dueling::DuelEvents;
namespace Actor = Corvane::Dueling::ActorEvents;
namespace Progression = Corvane::Core::ProgressionEvents;
namespace Screen = Corvane::Dueling::CanvasControllers::ScreenEvents;
using Corvane::Core::EventType;

// Turns the payload type into a word that the table can hold as plain text. The argument is there
// only so that P can be deduced from the event; its value is never read, which is why it has no
// name.
template <class P>
std::string ChannelOf(const EventType<P>&) {
  // The branch is picked at compile time, with void standing for an event without payload. The
  // last branch takes whatever is not listed above it, so an event of double would also read as
  // "object"; a new plain payload type needs its own branch here.
  if constexpr (std::is_void_v<P>) return "none";
  else if constexpr (std::is_same_v<P, bool>) return "bool";
  else if constexpr (std::is_same_v<P, int>) return "int";
  else if constexpr (std::is_same_v<P, float>) return "float";
  else if constexpr (std::is_same_v<P, std::string>) return "string";
  else return "object";
}

// One side of a table row. The typed event and the expected text share this shape, so they compare
// field by field.
struct Entry {
  std::string name;
  // One of the six words ChannelOf returns; any other spelling in an expected entry fails its row.
  std::string channel;
};
// Takes the name from the event's value but the channel from its type, so neither depends on what
// the row's author believed. For Actor::MoneyEarned it gives "MoneyEarnedEvent" and "int".
template <class P>
Entry Of(const EventType<P>& event) {
  return {event.Name, ChannelOf(event)};
}

// Each checks the object kind an object event carries, which the channel name alone does not show.
static_assert(std::is_same_v<decltype(Duel::UpdateShotTargets), const EventType<Corvane::Dueling::ShotTargetList*>>);
static_assert(std::is_same_v<decltype(Duel::RegisterPlayerShot), const EventType<Corvane::Dueling::ShotAimingData*>>);
static_assert(std::is_same_v<decltype(Actor::ActorIsKilled), const EventType<Corvane::Dueling::ActorController*>>);
// A disarmed event carries a different pointer type from a killed one. Both read as "object" in
// the table, so only these assertions catch a swap of the two.
static_assert(
    std::is_same_v<decltype(Actor::ActorIsDisarmed), const EventType<Corvane::Dueling::CharacterController*>>);

TEST(GameEventsTest, EveryTypedEventHasTheSystemsNameAndPayload) {
  // An event is checked only if it has a row here. The expected names are written out because they
  // cannot be derived from the identifiers: DuelPerformanceAnnouncement goes out as
  // "ShowAnnouncementEvent".
  const std::vector<std::pair<Entry, Entry>> table = {
      {Of(Duel::StartLevel), {"StartLevelEvent", "none"}},
      {Of(Duel::StartCountdown), {"StartCountdownEvent", "none"}},
      {Of(Duel::EndCountdown), {"EndCountdownEvent", "none"}},
      {Of(Duel::PlayerFirstInput), {"PlayerFirstInputEvent", "none"}},
      {Of(Duel::PlayerStartDrag), {"PlayerStartDragEvent", "none"}},
      {Of(Duel::CurrentShotEndTime), {"CurrentShotEndTimeEvent", "float"}},
      {Of(Duel::RegisterPlayerShot), {"RegisterPlayerShotEvent", "object"}},
      {Of(Duel::ForceRegisterPlayerShot), {"ForceRegisterPlayerShotEvent", "none"}},
      {Of(Duel::UpdateShotTargets), {"UpdateShotTargetsEvent", "object"}},
      {Of(Duel::EnableUiGameControls), {"EnableUiGameControlsEvent", "bool"}},
      {Of(Duel::EnableExitToMenuButton), {"EnableExitToMenuButtonEvent", "bool"}},
      {Of(Duel::ShootoutCompleted), {"ShootoutCompletedEvent", "none"}},
      {Of(Duel::ForceEndGame), {"ForceEndGameEvent", "none"}},
      {Of(Actor::ActorIsKilled), {"ActorIsKilledEvent", "object"}},
      {Of(Actor::ActorIsDisarmed), {"ActorIsDisarmedEvent", "object"}},
      {Of(Progression::LevelCompleted), {"LevelCompletedEvent", "none"}},
      {Of(Progression::LevelFailed), {"LevelFailedEvent", "none"}},
      {Of(Actor::MoneyEarned), {"MoneyEarnedEvent", "int"}},
      {Of(Screen::MoneySpent), {"MoneySpentEvent", "int"}},
      {Of(Duel::ShowIngameStoreCanvas), {"ShowIngameStoreCanvasEvent", "none"}},
      {Of(Duel::HideIngameStoreCanvas), {"HideIngameStoreCanvasEvent", "none"}},
      {Of(Screen::ShowRewardClaimScreen), {"ShowRewardClaimScreenEvent", "none"}},
      {Of(Duel::ShowLevelAnnouncement), {"ShowLevelAnnouncementEvent", "string"}},
      {Of(Duel::ShowLevelAnnouncementWithHeartbeat), {"ShowLevelAnnouncementWithHeartbeatEvent", "string"}},
      {Of(Duel::HideLevelAnnouncement), {"HideLevelAnnouncementEvent", "none"}},
      {Of(Duel::DuelPerformanceAnnouncement), {"ShowAnnouncementEvent", "string"}},
      {Of(Actor::HitZoneAnnouncement), {"event_show_announcement", "string"}},
  };
  // EXPECT lets the loop carry on after a mismatch, so one run reports every wrong row.
  for (const auto& [typed, expected] : table) {
    EXPECT_EQ(typed.name, expected.name);
    // The event's name is added because a bare "int" against "none" would not tell which row
    // failed.
    EXPECT_EQ(typed.channel, expected.channel) << typed.name;
  }
}

}  // namespace
