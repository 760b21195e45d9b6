#pragma once
// Keeps its object (the camera's parent) on a target transform, position and rotation, after the updates of
// each frame.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Corvane::Dueling {

class FollowCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> Target;

  void SetTarget(engine::Transform* target) { Target = target; }
  void Follow();
  void LateUpdate() override { Follow(); }
};

}  // namespace Corvane::Dueling
