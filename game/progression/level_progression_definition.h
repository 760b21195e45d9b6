#pragma once
// Data asset of one progression: a game's levels in playing order and how difficulty grows along them.
// Per further level, reputation grows by an increment, the player's accuracy factor is multiplied once more
// and the enemies' health factor gains an increment.
#include <vector>

#include "engine/content/definition.h"
#include "game/duel/level_parameters.h"
#include "game/shell/game_definition.h"

namespace Corvane::Controlling::Core {

class LevelProgressionDefinition : public engine::Definition {
 public:
  // Named like its type, so inside this class the type is spelled in full.
  engine::AssetRef<Controlling::Core::GameDefinition> GameDefinition;
  std::vector<engine::AssetRef<Dueling::LevelParameters>> Levels;  // an entry may be none: no game for it
  int ReputationToPassFirstLevel = 30;
  int ReputationIncrementPerLevel = 2;
  float AccuracyMultiplierForFirstLevel = 1.0f;
  float AccuracyMultiplierPerOtherLevels = 1.0f;
  float EnemyHealthMultiplierForFirstLevel = 1.0f;
  float EnemyHealthMultiplierIncrementPerLevel = 0.0f;

  int LevelCount() const { return static_cast<int>(Levels.size()); }
};

}  // namespace Corvane::Controlling::Core
