#pragma once
// One flow state of a game. At most one state of a game is active; the game's ActiveState is written only by
// Activate. Plain class owned by its game, which calls Update every frame while the state is active and
// Destroy when the game goes away.
namespace Corvane::Controlling::Core {

class IGame;

class GameState {
 public:
  explicit GameState(IGame& game) : m_game(&game) {}
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  IGame& Game() const { return *m_game; }

  // Deactivates the current state, makes this one active, then runs OnActivate. Because ActiveState is set
  // first, OnActivate may activate another state: that nested call deactivates this still-activating state
  // and the last state activated stays active. Activating the active state does nothing.
  void Activate();
  // Runs OnDeactivate when this state is active; ActiveState keeps pointing here until the next Activate.
  void Deactivate();

  virtual void OnActivate() = 0;
  virtual void OnDeactivate() = 0;
  virtual void Update() = 0;
  virtual void Destroy() = 0;

 private:
  IGame* m_game;
};

}  // namespace Corvane::Controlling::Core
