#pragma once
// Demo component: logs "<object name> at height <y>" every `interval` seconds of game time, so a headless
// transcript shows bodies falling and settling.
#include "engine/core/component.h"

namespace demo {

class HeightLogger : public engine::Component {
 public:
  float interval = 0.5f;  // s

  void Start() override;

 private:
  engine::Coroutine Run();
};

}  // namespace demo
