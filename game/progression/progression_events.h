#pragma once
// The game manager's bus events: the level's end, once it is stored and reported.
#include "game/progress/player_progress.h"
#include "game/shell/event_type.h"

namespace Corvane::Core::ProgressionEvents {

inline constexpr EventType<> LevelCompleted{Dueling::PlayerProgress::EVENT_LEVEL_COMPLETED};
inline constexpr EventType<> LevelFailed{Dueling::PlayerProgress::EVENT_LEVEL_FAILED};

}  // namespace Corvane::Core::ProgressionEvents
