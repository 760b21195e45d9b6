#pragma once
// One camera destination: where the camera target goes, the field of view and the camera distance there, and
// how fast and how precisely to get there. Held by view states, camera anchors and the duel framing; shared by
// pointer, because the duel framing writes into an anchor's own parameters and what callers change on them stays.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace Corvane::Controlling::Core {

class CameraParameters {
 public:
  float FieldOfView = 50.0f;               // vertical, degrees
  bool DistanceEasing = true;              // pull the camera in and out during the transition
  engine::Ref<engine::Transform> Target;   // destination point and orientation
  float HeightPercentOnScreen = 0.5f;      // share of the screen height the framed subject fills
  engine::Vector3 Offset{0.0f};            // not read by the rig
  float TransitionSpeed = 5.0f;            // interpolation rate, per second
  float CameraStoppingProximity = 0.001f;  // tolerance of IsAtDestination
  float TargetReachEventProximity = 0.01f; // tolerance of IsCloseToDestination
  float Distance = 0.0f;                   // camera's local z from the target (negative: behind it)
};

using CameraParametersPtr = std::shared_ptr<CameraParameters>;
using CameraParametersList = std::vector<CameraParametersPtr>;

}  // namespace Corvane::Controlling::Core
