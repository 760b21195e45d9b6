#pragma once
// The duel scene: after the base set-up it starts the ambience and has the progression it was handed prepare
// the highest unfinished level.
#include <string>

#include "game/shell/application_scene.h"

namespace Corvane::Dueling {

class DuelingGameScene : public ApplicationScene {
 public:
  void Initialize() override;
  void DebugLog(const std::string& str);
};

}  // namespace Corvane::Dueling
