#pragma once
// What the screens read of the player's way through the levels and ask of it: the prepared level's game and
// difficulty, the player's weapon and the reward chest's next gun, and preparing the level to play. The game
// manager is the progression; the application hands it to every scene it makes current, and a screen asks the
// scene it belongs to, so no screen reaches for the manager and a test can give a scene a progression of its own.
#include "engine/content/definition.h"

namespace Corvane::Dueling {
class WeaponDefinition;
}

namespace Corvane::Controlling::Core {

class IGame;

class IProgression {
 public:
  virtual ~IProgression() = default;

  // The game of the prepared level; none before the first prepare or when the level has none.
  virtual IGame* CurrentGame() const = 0;
  // Both prepare the level after the stored highest completed one.
  virtual void PrepareHighestUnfinishedLevel() = 0;
  virtual void PrepareNextLevel() = 0;
  virtual int GetCurrentLevelNo() const = 0;  // as shown to the player: 1 for the first level
  virtual int GetReputationToPassCurrentLevel() const = 0;
  virtual float GetPlayerAccuracyMultiplierForCurrentLevel() const = 0;
  virtual engine::AssetRef<Dueling::WeaponDefinition> GetCurrentWeaponDefinition() const = 0;
  // Some reward weapon is not claimed yet, and the one the chest offers next (none when there is none).
  virtual bool IsThereWeaponToReward() const = 0;
  virtual engine::AssetRef<Dueling::WeaponDefinition> GetCurrentReward() const = 0;
};

}  // namespace Corvane::Controlling::Core
