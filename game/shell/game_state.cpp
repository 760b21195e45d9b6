/*
 * Switches a game between flow states by comparing against the game's one active-state pointer.
 */
#include "game/shell/game_state.h"

#include "game/shell/i_game.h"

namespace Corvane::Controlling::Core {

void GameState::Activate() {
  IGame& game = Game();
  if (game.ActiveState() == this) return;
  // On the first activation there is no previous state to deactivate.
  if (GameState* previous = game.ActiveState()) previous->Deactivate();
  game.SetActiveState(this);
  OnActivate();
}

void GameState::Deactivate() {
  if (Game().ActiveState() == this) OnDeactivate();
}

}  // namespace Corvane::Controlling::Core
