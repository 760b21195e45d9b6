#pragma once
// The scene's camera rig. It moves an invisible camera target towards the current destination; the follow
// camera keeps the camera's parent on that target, and the rig drives the camera's field of view and local
// distance. It also hides the ground when the camera comes down to it and scenery on layer 10 that the
// camera's trigger volume touches.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/camera/camera_parameters.h"

namespace engine {
class Camera;
class Collider;
class Renderer;
class Transform;
}  // namespace engine

namespace Corvane::Dueling {

class FollowCamera;

class CameraController : public engine::Component {
 public:
  using CameraParameters = Corvane::Controlling::Core::CameraParameters;
  using CameraParametersList = Corvane::Controlling::Core::CameraParametersList;

  static constexpr float GROUND_HIDING_HEIGHT = 0.1f;

  float DestinationProximity = 0.001f;               // not read by the rig
  float DestinationReachedSignalProximity = 0.01f;   // not read by the rig
  bool ContinuousTracking = false;
  engine::Ref<Corvane::Dueling::FollowCamera> FollowCamera;
  engine::Ref<engine::Transform> Pivot;              // not read by the logic
  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Collider> CameraTrigger;
  std::vector<engine::Ref<engine::Renderer>> CollidedRenderers;
  float currentVelocity = 0.0f;                      // not read

  // Angle between two rotations, degrees, 0..180; exact down to the smallest tolerances.
  static float RotationGapDegrees(const engine::Quat& a, const engine::Quat& b);

  void SetTargetParameters(const CameraParametersList& newParameters);
  void MoveToDestination();
  bool IsAtDestination() const;
  bool IsCloseToDestination() const;

  engine::Transform* target() const { return m_target.Get(); }
  const CameraParametersList& currentParameters() const { return _currentParameters; }
  int currentParameterIndex() const { return _currentParameterIndex; }
  float transitionPosition() const { return _transitionPosition; }
  float transitionLength() const { return _transitionLength; }

  void Awake() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The ground renderers of the current game, hidden while the camera is down at the ground. The duel game
  // installs this once it exists; while it is empty there is no ground to hide.
  static inline std::function<std::vector<engine::Renderer*>()> GroundRenderersSource;

 private:
  bool IsWithin(float proximity) const;
  void BeginTransition();
  void SetGroundVisible(bool visible);

  CameraParametersList _currentParameters;
  int _currentParameterIndex = -1;
  engine::Ref<engine::Transform> m_target;
  float _transitionPosition = 0.0f;
  float _transitionLength = 0.0f;
  float _previousCameraElevation = 1.0f;
  bool m_arrivalLogged = false;
};

}  // namespace Corvane::Dueling
