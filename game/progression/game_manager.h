#pragma once
// Owns the level progressions, prepares the level to play, drives its game every frame, turns the player's
// place in the progressions into the level's difficulty, and knows the player's weapons.
//
// Levels are played strictly in order. Every level has a cumulative index: the levels of the first progression
// come first, then those of the second, and so on; the level number shown to the player is that index + 1. The
// level to play is always the one after the highest completed level.
//
// After the last level the progressions start again from the first level while the count goes on: cumulative
// index N (N >= total level count T) plays the level at N mod T with that level's difficulty, and it is still
// reported, stored and numbered as N (level number N + 1). So the player's count never goes backwards and the
// stored highest completed index keeps growing by one per completed level.
#include <climits>
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/ref.h"
#include "game/shell/event_type.h"
#include "game/shell/i_game_host.h"
#include "game/shell/i_progression.h"
#include "game/shell/manager.h"

namespace Corvane::Controlling::Core {
class IGame;
class LevelProgressionDefinition;
}  // namespace Corvane::Controlling::Core
namespace Corvane::Dueling {
class LevelParameters;
class WeaponDefinition;
}  // namespace Corvane::Dueling

namespace Corvane::Core {

class GameManager : public Manager<GameManager>,
                    public Controlling::Core::IGameHost,
                    public Controlling::Core::IProgression {
 public:
  using Progression = Controlling::Core::LevelProgressionDefinition;
  using Weapon = Dueling::WeaponDefinition;

  std::vector<engine::AssetRef<Progression>> Games;       // in playing order
  engine::AssetRef<Weapon> DefaultPlayerWeapon;            // the weapon of a new player
  std::vector<engine::AssetRef<Weapon>> RewardWeapons;     // won from reward chests, in offering order

  // The game of the prepared level; none before the first prepare, when the level has no game, or once the
  // game's object is gone.
  Controlling::Core::IGame* CurrentGame() const override;
  int CurrentLevelIndex() const { return m_currentLevelIndex; }  // within its progression
  int CurrentGameIndex() const { return m_currentGameIndex; }    // index of the progression in Games

  // Both prepare the level after the stored highest completed one.
  void PrepareHighestUnfinishedLevel() override;
  void PrepareNextLevel() override;
  // Destroys the current game and instantiates the game of that level. A negative index is taken as 0 (with a
  // warning); with no level at all nothing changes and an error is logged.
  void PrepareLevel(int cumulativeLevelIndex);

  // The progression holding a cumulative index; the index within it goes to `levelIndex`. Indexes at or past the
  // total level count wrap around (see the top of this file). -1 (and level 0) when there is no level at all or
  // the index is negative.
  int ComputeGameIndex(int cumulativeLevelIndex, int& levelIndex) const;

  // Cumulative index of the prepared level (before any prepare: 0) and its level number (index + 1).
  int GetCumulativeLevelIndex() const { return m_cumulativeLevelIndex; }
  int GetCurrentLevelNo() const override;
  int TotalLevelCount() const;

  // (Complete only) store the level as the highest completed, then report to analytics, then dispatch
  // "LevelCompletedEvent" / "LevelFailedEvent". A report that throws is logged and stops nothing. Both need a
  // current game: without one they throw InvalidOperationException and change nothing.
  void CompleteCurrentLevel() override;
  void FailCurrentLevel() override;

  // Difficulty of the prepared level. Every progression before the current one counts as played to its last
  // level; one without levels adds nothing. The level's own AccuracyMultiplier and EnemyHealthMultiplier
  // multiply the last two.
  int GetReputationToPassCurrentLevel() const override;
  float GetPlayerAccuracyMultiplierForCurrentLevel() const override;
  float GetEnemyHealthMultiplierForCurrentLevel() const override;

  // The reward weapon whose Id is the stored current weapon id; DefaultPlayerWeapon when none matches.
  engine::AssetRef<Weapon> GetCurrentWeaponDefinition() const override;
  engine::AssetRef<Weapon> DefaultWeapon() const override { return DefaultPlayerWeapon; }
  // The application's current scene: the level's game is made in it.
  ApplicationScene* CurrentScene() const override;
  // Some reward weapon is not claimed yet (offered but unclaimed ones count as left).
  bool IsThereWeaponToReward() const override;
  // The weapon to offer next: the first one not offered or claimed after the most recently taken, wrapping
  // around; when nothing new is left, the first unclaimed one; else the first. None (with an error line) when
  // there are no reward weapons. Entries that are none are skipped.
  engine::AssetRef<Weapon> GetCurrentReward() const override;

  void Update() override;
  void LateUpdate() override;

 protected:
  void OnManagerAwake() override;

 private:
  // A level index at or beyond its progression's level count becomes level 0 of the next progression that has
  // levels; past the last progression, the first such progression. Also repairs a progression index out of range.
  void AssertLevelIndex(int gameIndex, int levelIndex, int& assertedGameIndex, int& assertedLevelIndex) const;
  int LevelCount(int gameIndex) const;
  const Dueling::LevelParameters* CurrentLevelParameters() const;
  Controlling::Core::IGame& RequireCurrentGame(const char* operation) const;
  void DispatchLevelEvent(const EventType<>& event) const;
  void ReportLevelEnd(Controlling::Core::IGame& game, bool completed) const;
  // The stored index is outside data; its largest value must not overflow into a negative level.
  static int NextLevelIndexAfter(int highestCompleted) {
    return highestCompleted == INT_MAX ? INT_MAX : highestCompleted + 1;
  }

  engine::Ref<engine::Component> m_currentGame;  // the component implementing IGame
  int m_currentLevelIndex = 0;
  int m_currentGameIndex = 0;
  int m_cumulativeLevelIndex = 0;
};

}  // namespace Corvane::Core
