#pragma once
// Swings its object back and forth about its start position. Every frame the object moves by
// Displacement x sin(phase) while the phase advances 3 radians per second; the phase starts at pi/2, so the
// swing starts from its middle. Period 2 pi / 3 s (about 2.09 s); half-width about |Displacement| / (3 x frame
// time), so the swing is frame-rate dependent, as designed.
#include "engine/core/component.h"
#include "engine/math/math.h"

class SinusoidTranslation : public engine::Component {
 public:
  engine::Vector3 Displacement{0.0f, 0.0f, 2.0f};  // set in the object's local axes; world axes after Start
  float TimePassed = 0.0f;                         // phase, radians

  void Start() override;
  void Update() override;
};
