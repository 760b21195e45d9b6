#pragma once
// The duel scene: after the base set-up it starts the ambience and has the progression it was handed prepare
// the highest unfinished level. The player's UI scale reaches the texts of every screen in it: each screen canvas
// draws its texts up to that much larger, each as far as it fits its place.
#include <string>

#include "game/shell/application_scene.h"

namespace Corvane::Dueling {

class DuelingGameScene : public ApplicationScene {
 public:
  void Initialize() override;
  void Update() override;
  void DebugLog(const std::string& str);

 private:
  void ApplyTextScale(float scale);
  float m_textScale = 0.0f;  // the scale last handed to the screens; 0 before the first frame
};

}  // namespace Corvane::Dueling
