#pragma once
// A camera anchor: actors and gangs carry one so the duel framing knows where to look from.
#include "engine/core/component.h"
#include "game/camera/camera_parameters.h"

namespace Corvane::Controlling::Core {

class CameraParameterProvider : public engine::Component {
 public:
  CameraParametersPtr Parameters = std::make_shared<CameraParameters>();
  // Where the anchor stood in its parent when it woke: the duel framing moves the anchor sideways and must
  // start again from here each time, not from its last shift.
  engine::Vector3 RestLocalPosition{0.0f};

  void Awake() override;
};

}  // namespace Corvane::Controlling::Core
