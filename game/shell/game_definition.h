#pragma once
// Data asset naming one game of the framework. The game manager copies Id into the GameId of every level of
// the game's progression.
#include <string>

#include "engine/content/definition.h"

namespace Corvane::Controlling::Core {

class GameDefinition : public engine::Definition {
 public:
  int Id = 0;
  std::string Name;
  int TutorialLevelCount = 0;  // read by nothing
};

}  // namespace Corvane::Controlling::Core
