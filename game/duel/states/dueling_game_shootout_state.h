#pragma once
// The shootout: the planned shots are fired and the outcome settles. On activation the player's input closes,
// the gang chooses its shots against the player's marks, the gunslingers draw with small random lags and the
// camera takes a framing chosen by whether the player is marked to fall. Every frame it watches both parties;
// once one is eliminated, or every shot is fired, it banks the duel's reputation when the player earned it and
// starts the after-duel routine on the game: the performance announcement, slow motion through the physics
// speed (the engine's time scale stays 1, so game-time waits are unaffected), a pause, then the end of duel.
#include "engine/core/coroutine.h"
#include "game/duel/duel_performance_type.h"
#include "game/duel/states/dueling_game_states.h"

namespace corvane::Dueling::GameState {

class DuelingGameShootoutState : public DuelingGameStateBase {
 public:
  using DuelingGameStateBase::DuelingGameStateBase;
  void OnActivate() override;
  void OnDeactivate() override;
  void Update() override;

  Corvane::Dueling::DuelPerformanceType DuelPerformance() const { return _duelPerformance; }
  bool IsWaitingAfterDuel() const { return static_cast<bool>(_endOfDuelWaitCo); }

  // The announcement of a performance; empty for NothingSpecial.
  static const char* AnnouncementFor(Corvane::Dueling::DuelPerformanceType performance);
  // Physics speed at `elapsed` seconds after the elimination, for the slow motion of (ts, pre, duration, post).
  static float SlowMotionSpeedAt(float elapsed, float ts, float pre, float duration, float post);
  // The pause after the slow motion: P less the physics time the three phases let pass.
  static float FinalPause(float P, float ts, float pre, float duration, float post);

  engine::Coroutine WaitAfterOnePartyIsEliminated(float timescale, float pre, float duration, float post);

 private:
  engine::CoroutineHandle _endOfDuelWaitCo;
  Corvane::Dueling::DuelPerformanceType _duelPerformance = Corvane::Dueling::DuelPerformanceType::NothingSpecial;
};

}  // namespace corvane::Dueling::GameState
