#pragma once
// Steps physics by hand so slow motion can shrink each simulated step while game time runs on: game time
// decides how many fixed steps run, SimulationSpeed how long each one is.
#include "engine/core/component.h"

namespace Corvane::Core {

class PhysicsSimulator : public engine::Component {
 public:
  float timer = 0.0f;                       // game time not yet simulated, seconds
  static inline float SimulationSpeed = 1.0f;

  void OnEnable() override;
  void Update() override;
};

}  // namespace Corvane::Core
