#pragma once
// Data asset naming a game state; read by nothing.
#include <string>

#include "engine/content/definition.h"

namespace Corvane::Controlling::Core {

class GameStateDefinition : public engine::Definition {
 public:
  std::string Name;
};

}  // namespace Corvane::Controlling::Core
