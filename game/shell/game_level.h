#pragma once
// Marks a level's start provider in a scene; read by nothing.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Corvane::Controlling {

class GameLevel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> StartProvider;
};

}  // namespace Corvane::Controlling
