#pragma once
// The flow states of a level, every one but the shootout. Exactly one state of the game is active; activating a
// state from inside another's OnActivate leaves that other at once (GameState).
//
//   level start (store shown) -> countdown -> player input -> shootout -> end of duel -> level failed
//                                                                                  \-> level complete
//                                                                                  \-> duel preparation
//                                                                                      (next gang) -> countdown
// The pause state rests: after Initialize and after a forced end.
#include "engine/core/coroutine.h"
#include "game/shell/game_state.h"

namespace Corvane::Dueling {
class DuelingGame;
}

namespace corvane::Dueling::GameState {

using Corvane::Controlling::Core::GameState;
using Corvane::Dueling::DuelingGame;

// Hands the duel framing GetCameraTarget(1, 1) to the camera rig and keeps it as the current view's camera
// parameters, so the view returns to it when shown again.
void HandOverDuelCamera(DuelingGame& game);

class DuelingGameStateBase : public GameState {
 public:
  explicit DuelingGameStateBase(DuelingGame& game);
  void OnActivate() override {}
  void OnDeactivate() override {}
  void Update() override {}
  void Destroy() override { _duelingGame = nullptr; }
  DuelingGame* Owner() const { return _duelingGame; }

 protected:
  DuelingGame* _duelingGame;
};

// Offers the in-game store, starts the level's clock and camera and announces the level.
class DuelingGameLevelStartState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
};

// Raises the countdown and the controls, then hands over to the player input state at once.
class DuelingGameCountdownState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
};

// The player aims; each frame checks the four triggers of the shootout.
class DuelingGamePlayerInputState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void Update() override;
};

// Resets the duel on the next gang and waits for the camera, at most the game's CameraArrivalTimeLimit.
class DuelingGameDuelPreparationState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void Update() override;
  float StartedAt() const { return m_startedAt; }

 private:
  float m_startedAt = 0.0f;
};

// Fails the level, completes it or brings up the next gang.
class DuelingGameEndOfDuelState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void Destroy() override {}
};

class DuelingGameLevelCompleteState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void Destroy() override {}
};

class DuelingGameLevelFailedState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void Destroy() override {}
};

class DuelingGamePauseState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
};

}  // namespace corvane::Dueling::GameState
