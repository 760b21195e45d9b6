#pragma once
// The duel's bus events: what the duel game and its flow states tell the screens, and what the screens tell the
// duel (declared here, with the part that hears them, because the screens stand above the duel and the duel may
// not include them). The names are the stored-progress constants the rest of the game has always spelt them by.
#include <string>

#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"
#include "game/shell/event_type.h"

namespace Corvane::Dueling {
class ShotAimingData;
class ShotTargetList;
}  // namespace Corvane::Dueling

namespace Corvane::Dueling::DuelEvents {

using ::Corvane::Core::EventType;
using ::Corvane::Core::Raise;

// --- raised by the duel's flow states ---------------------------------------------------------------------------
// Level start: the store before the first duel of a level.
inline constexpr EventType<> ShowIngameStoreCanvas{PlayerProgress::EVENT_SHOW_INGAME_STORE_CANVAS};
// Level start: one of the level's intro texts, shown plainly or with a heartbeat.
inline constexpr EventType<std::string> ShowLevelAnnouncement{PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT};
inline constexpr EventType<std::string> ShowLevelAnnouncementWithHeartbeat{
    PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT_WITH_HEARTBEAT};
// Duel preparation (also raised by the view state that leaves the store for the duel).
inline constexpr EventType<> HideIngameStoreCanvas{PlayerProgress::EVENT_HIDE_INGAME_STORE_CANVAS};
// Countdown.
inline constexpr EventType<> StartCountdown{PlayerProgress::EVENT_START_COUNTDOWN};
inline constexpr EventType<> HideLevelAnnouncement{PlayerProgress::EVENT_HIDE_LEVEL_ANNOUNCEMENT};
// Countdown, player input, shootout and the ends of the duel: whether the aiming controls and the menu button work.
inline constexpr EventType<bool> EnableUiGameControls{PlayerProgress::EVENT_ENABLE_UI_GAME_CONTROLS};
inline constexpr EventType<bool> EnableExitToMenuButton{PlayerProgress::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON};
// Shootout: the aim in progress is taken as it stands.
inline constexpr EventType<> ForceRegisterPlayerShot{PlayerProgress::EVENT_FORCE_REGISTER_PLAYER_SHOT};
// Shootout, once one party is down: a duel-performance text ("Sharpshooter!", "You Clumsy!", ...). Not the hit
// zone's announcement (ActorEvents::HitZoneAnnouncement), which is another event on the same channel.
inline constexpr EventType<std::string> DuelPerformanceAnnouncement{PlayerProgress::EVENT_SHOW_ANNOUNCEMENT};
// End of duel.
inline constexpr EventType<> ShootoutCompleted{PlayerProgress::EVENT_SHOOTOUT_COMPLETED};

// --- raised by the duel game ----------------------------------------------------------------------------------
// Game time at which the shot being aimed ends.
inline constexpr EventType<float> CurrentShotEndTime{PlayerProgress::EVENT_SET_CURRENT_SHOT_END_TIME};
// The hit zones the aiming bar offers now.
inline constexpr EventType<ShotTargetList*> UpdateShotTargets{PlayerProgress::EVENT_UPDATE_SHOT_TARGETS};

// --- heard by the duel game, raised by the screens ------------------------------------------------------------
// The store's start button (and the view state that leaves the store for the duel).
inline constexpr EventType<> StartLevel{PlayerProgress::EVENT_START_LEVEL};
// The countdown screen's last step.
inline constexpr EventType<> EndCountdown{PlayerProgress::EVENT_END_COUNTDOWN};
// The gameplay screen: the first drag of the duel, every drag, the shot picked on the aiming bar, the menu button.
inline constexpr EventType<> PlayerFirstInput{PlayerProgress::EVENT_PLAYER_FIRST_INPUT};
inline constexpr EventType<> PlayerStartDrag{PlayerProgress::EVENT_PLAYER_START_DRAG};
inline constexpr EventType<ShotAimingData*> RegisterPlayerShot{PlayerProgress::EVENT_REGISTER_PLAYER_SHOT};
inline constexpr EventType<> ForceEndGame{PlayerProgress::EVENT_FORCE_END_GAME};

}  // namespace Corvane::Dueling::DuelEvents
