#pragma once
// A camera anchor: actors and gangs carry one so the duel framing knows where to look from.
#include "engine/core/component.h"
#include "game/camera/camera_parameters.h"

namespace Corvane::Controlling::Core {

class CameraParameterProvider : public engine::Component {
 public:
  CameraParametersPtr Parameters = std::make_shared<CameraParameters>();

  void Awake() override;
};

}  // namespace Corvane::Controlling::Core
