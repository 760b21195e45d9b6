#pragma once
// What a game asks of the one that made it and drives it: ending the level either way, the level's difficulty,
// the player's weapons and the scene it is played in. The game manager is the host; it hands itself to the game at Initialize, so a game
// never reaches up for it.
#include "engine/content/definition.h"

class ApplicationScene;
namespace Corvane::Dueling {
class WeaponDefinition;
}

namespace Corvane::Controlling::Core {

class IGameHost {
 public:
  virtual ~IGameHost() = default;

  virtual void CompleteCurrentLevel() = 0;
  virtual void FailCurrentLevel() = 0;
  virtual int GetCurrentLevelNo() const = 0;  // as shown to the player: 1 for the first level
  virtual int GetReputationToPassCurrentLevel() const = 0;
  virtual float GetEnemyHealthMultiplierForCurrentLevel() const = 0;
  virtual engine::AssetRef<Dueling::WeaponDefinition> DefaultWeapon() const = 0;  // the weapon of a new player
  virtual engine::AssetRef<Dueling::WeaponDefinition> GetCurrentWeaponDefinition() const = 0;
  // The scene the game is played in, with its view states and camera rig; none between scenes.
  virtual ApplicationScene* CurrentScene() const = 0;
};

}  // namespace Corvane::Controlling::Core
