#pragma once
// Spins its object about its own forward axis after every frame's updates.
#include "engine/core/component.h"

class TimeDrivenRotater : public engine::Component {
 public:
  float RotationSpeed = 0.0f;  // degrees per second

  void LateUpdate() override;
};
