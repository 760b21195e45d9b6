/*
 * Does nothing: the body is empty and no argument is read, so a null game is harmless.
 */
#include "game/shell/game_mod_manager_utility.h"

namespace Corvane::Controlling {

void GameModManagerUtility::SwitchToNextScene(Core::IGame* /*game*/, bool /*isChestRewardDirectGiveAwayReward*/,
                                              bool /*behaveAsPlayerVictory*/) {}

}  // namespace Corvane::Controlling
