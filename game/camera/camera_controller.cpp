/*
 * Moves a camera target along a list of destinations, covering a fraction of the remaining way per
 * frame, and eases the camera's field of view and local distance with it. SetTargetParameters
 * stores the list and starts at its first entry; LateUpdate then moves towards the current entry
 * or, once there, goes on to the next. FollowCamera carries the camera's parent to the target
 * after a step. The trigger callbacks work apart from this, keeping a list of the renderers they
 * have hidden. Awake has to come first, because starting a transition reads the target it
 * provides.
 */
#include "game/camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/camera/follow_camera.h"

namespace Corvane::Dueling {

namespace {
constexpr int ENVIRONMENT_LAYER = 10;

// Where a destination wants the target; a destination without a Target asks for no move.
engine::Vector3 DestinationPosition(const CameraController::CameraParameters& d, const engine::Transform& target) {
  // Falling back to the target's own position leaves a remaining distance of 0, so such a
  // destination changes just the field of view and the camera distance.
  return d.Target ? d.Target->position() : target.position();
}
engine::Quat DestinationRotation(const CameraController::CameraParameters& d, const engine::Transform& target) {
  return d.Target ? d.Target->rotation() : target.rotation();
}

// Compares by value, so two separate parameter objects can match. Positions may differ by up to
// 1e-5 units (the limit is squared) and rotations by about 0.16 degrees.
bool SameFraming(const CameraController::CameraParameters& a, const CameraController::CameraParameters& b) {
  engine::Vector3 pa = a.Target ? a.Target->position() : engine::Vector3(0);
  engine::Vector3 pb = b.Target ? b.Target->position() : engine::Vector3(0);
  engine::Quat ra = a.Target ? a.Target->rotation() : engine::Quaternion::Identity();
  engine::Quat rb = b.Target ? b.Target->rotation() : engine::Quaternion::Identity();
  return engine::Vec3::SqrMagnitude(pa - pb) < 1e-10f && a.FieldOfView == b.FieldOfView &&
         a.Distance == b.Distance && engine::Quaternion::Dot(ra, rb) > 0.999999f &&
         a.TargetReachEventProximity == b.TargetReachEventProximity && a.DistanceEasing == b.DistanceEasing;
}

// Normalised linear blend along the shorter arc, with an unclamped factor.
engine::Quat NlerpUnclamped(const engine::Quat& a, const engine::Quat& b, float t) {
  // A quaternion and its negation are the same rotation; flipping b when the dot product is
  // negative keeps the blend from going the long way round.
  engine::Quat bb = engine::Quaternion::Dot(a, b) < 0.0f ? -b : b;
  engine::Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  // A straight blend falls short of unit length: halfway between rotations 90 degrees apart it
  // measures about 0.92, so it is scaled back to 1.
  float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return len > 1e-8f ? engine::Quat(q.w / len, q.x / len, q.y / len, q.z / len) : b;
}

}  // namespace

float CameraController::RotationGapDegrees(const engine::Quat& a, const engine::Quat& b) {
  // From the vector part of the relative rotation rather than acos of the dot product, which loses every
  // angle below about a tenth of a degree to single precision, far coarser than the arrival tolerances.
  engine::Quat r = engine::Quaternion::Inverse(a) * b;
  float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // The vector part has the length of the sine of half the angle, and w is its cosine: a quarter
  // turn gives atan2(0.707, 0.707) = 45, doubled to 90. Taking |w| makes q and -q agree and keeps
  // the result within 0..180.
  return 2.0f * std::atan2(v, std::fabs(r.w)) * engine::Mathf::Rad2Deg;
}

void CameraController::Awake() {
  if (!m_target) m_target = &world().CreateGameObject("Camera Target")->transform();
  CollidedRenderers.clear();
  if (FollowCamera) FollowCamera->SetTarget(m_target.Get());
  currentVelocity = 0.0f;
}

void CameraController::SetTargetParameters(const CameraParametersList& newParameters) {
  // An empty list or a null first entry leaves the current destination in force. Later entries
  // must be non-null too, since BeginTransition dereferences them when their turn comes.
  if (newParameters.empty() || !newParameters.front()) return;
  // Repeating a request must not restart the transition. An entry edited in place compares equal
  // to itself, yet its new values still take effect, because MoveToDestination reads them anew on
  // each call.
  if (!_currentParameters.empty() && _currentParameters.front() &&
      SameFraming(*_currentParameters.front(), *newParameters.front()))
    return;
  _currentParameters = newParameters;
  _currentParameterIndex = 0;
  BeginTransition();
}

void CameraController::BeginTransition() {
  _transitionPosition = 0.0f;
  currentVelocity = 0.0f;
  const CameraParameters& d = *_currentParameters[_currentParameterIndex];
  engine::Vector3 to = DestinationPosition(d, *m_target);
  // Fixed for the whole transition: MoveToDestination measures its progress against this starting
  // distance.
  _transitionLength = engine::Vec3::Distance(m_target->position(), to);
  m_arrivalLogged = false;
  engine::Log::Message(fmt::format("Camera moving to ({:.2f}, {:.2f}, {:.2f}), {:.2f} away.", to.x, to.y, to.z,
                                   _transitionLength));
}

void CameraController::LateUpdate() {
  if (_currentParameters.empty() || !m_target) return;
  bool atDestination = IsAtDestination();
  if (atDestination && !m_arrivalLogged) {
    m_arrivalLogged = true;
    engine::Vector3 p = m_target->position();
    engine::Log::Message(fmt::format("Camera arrived at ({:.2f}, {:.2f}, {:.2f}).", p.x, p.y, p.z));
  }
  // With ContinuousTracking the rig goes on following a moving destination after arrival, and so
  // stays on the current list entry instead of advancing.
  if (!atDestination || ContinuousTracking) {
    MoveToDestination();
  } else if (_currentParameterIndex + 1 < static_cast<int>(_currentParameters.size())) {
    ++_currentParameterIndex;
    BeginTransition();
  }
  // Also needed on frames without a move, and when there is no Camera, where MoveToDestination
  // returns before its own call.
  if (FollowCamera) FollowCamera->Follow();
}

// One tolerance serves three measures: units for the position, degrees for the rotation and units
// for the camera's local z. The field of view is not tested, so it may still be easing on arrival.
bool CameraController::IsWithin(float proximity) const {
  if (_currentParameterIndex < 0 || _currentParameterIndex >= static_cast<int>(_currentParameters.size()) ||
      !m_target)
    return false;
  const CameraParameters& d = *_currentParameters[_currentParameterIndex];
  if (engine::Vec3::Distance(m_target->position(), DestinationPosition(d, *m_target)) > proximity) return false;
  // By the angle between the rotations: written as Euler triples, 359.999 and 0 would read as far apart and
  // a destination across the wrap would never count as reached.
  if (RotationGapDegrees(m_target->rotation(), DestinationRotation(d, *m_target)) > proximity) return false;
  // Without a camera the distance test compares d.Distance with itself and passes.
  float z = Camera ? Camera->transform().localPosition().z : d.Distance;
  return std::fabs(z - d.Distance) <= proximity;
}

bool CameraController::IsAtDestination() const {
  if (_currentParameterIndex < 0 || _currentParameterIndex >= static_cast<int>(_currentParameters.size())) return false;
  return IsWithin(_currentParameters[_currentParameterIndex]->CameraStoppingProximity);
}

bool CameraController::IsCloseToDestination() const {
  if (_currentParameterIndex < 0 || _currentParameterIndex >= static_cast<int>(_currentParameters.size())) return false;
  return IsWithin(_currentParameters[_currentParameterIndex]->TargetReachEventProximity);
}

void CameraController::MoveToDestination() {
  if (_currentParameterIndex < 0 || _currentParameterIndex >= static_cast<int>(_currentParameters.size()) ||
      !m_target)
    return;
  const CameraParameters& d = *_currentParameters[_currentParameterIndex];
  // The share of the remaining gap closed in this frame. At speed 5 and a 0.02 s frame it is 0.1,
  // so a gap of 10 shrinks to 9, then 8.1: quick at first, slowing near the end.
  const float f = engine::Time::DeltaTime() * d.TransitionSpeed;
  engine::Transform& target = *m_target;
  engine::Vector3 destination = DestinationPosition(d, target);

  // A transition that began on (or within the stopping tolerance of) its destination counts as complete.
  // Divided by a length of a few micrometres, the rounding of the remaining distance would hold the easing
  // factor below 1 for ever: the camera would settle short of its distance and never count as arrived.
  float remaining = engine::Vec3::Distance(target.position(), destination);
  // Runs from 0 at the start to 1 on arrival: with a length of 4 and 1 left it is 0.75. It turns
  // negative if the destination moves farther away than it was at the start.
  _transitionPosition =
      _transitionLength > d.CameraStoppingProximity ? 1.0f - remaining / _transitionLength : 1.0f;

  if (Camera) Camera->fieldOfView = engine::Mathf::Lerp(Camera->fieldOfView, d.FieldOfView, f);
  target.SetPosition(engine::Vec3::Lerp(target.position(), destination, f));
  target.SetRotation(NlerpUnclamped(target.rotation(), DestinationRotation(d, target), f));

  // Scales the wanted distance by 1 at progress 0, 0.4 at 0.5 and 1 again at 1, so a Distance of
  // -10 is drawn in to -4 midway. The camera can settle at its full distance just because progress
  // ends at 1.
  float c = d.DistanceEasing ? (std::fabs(0.6f * _transitionPosition - 0.3f) + 0.2f) * 2.0f : 1.0f;
  if (!Camera) return;
  engine::Transform& cam = Camera->transform();
  engine::Vector3 local = cam.localPosition();
  engine::Vector3 wanted = engine::Vector3(local.x, local.y, d.Distance) * c;
  cam.SetLocalPosition(engine::Vec3::Lerp(local, wanted, 2.0f * f));

  // The camera's world height depends on its parent, so the parent has to be moved before the
  // height is read.
  if (FollowCamera) FollowCamera->Follow();
  float h = cam.position().y;
  // Acts on crossing the height rather than on being below it: going from 0.15 to 0.08 hides the
  // ground, and going back shows it.
  if (h <= GROUND_HIDING_HEIGHT && _previousCameraElevation > GROUND_HIDING_HEIGHT) SetGroundVisible(false);
  else if (h > GROUND_HIDING_HEIGHT && _previousCameraElevation < GROUND_HIDING_HEIGHT) SetGroundVisible(true);
  _previousCameraElevation = h;
}

void CameraController::SetGroundVisible(bool visible) {
  // Calling an empty std::function would throw.
  if (!GroundRenderersSource) return;
  for (engine::Renderer* r : GroundRenderersSource())
    if (r) r->SetEnabled(visible);
}

void CameraController::OnTriggerEnter(engine::Collider& other) {
  auto* renderer = other.gameObject().GetComponent<engine::Renderer>();
  if (!renderer || renderer->gameObject().layer() != ENVIRONMENT_LAYER) return;
  // Listing a renderer once lets a single erase on exit remove it completely.
  for (auto& r : CollidedRenderers)
    if (r.Get() == renderer) return;
  CollidedRenderers.emplace_back(renderer);
  renderer->SetEnabled(false);
}

void CameraController::OnTriggerExit(engine::Collider& other) {
  auto* renderer = other.gameObject().GetComponent<engine::Renderer>();
  if (!renderer) return;
  auto it = std::find_if(CollidedRenderers.begin(), CollidedRenderers.end(),
                         [&](const engine::Ref<engine::Renderer>& r) { return r.Get() == renderer; });
  // Scenery this rig did not hide stays as it is, so a renderer switched off elsewhere is not
  // switched on here.
  if (it == CollidedRenderers.end()) return;
  CollidedRenderers.erase(it);
  renderer->SetEnabled(true);
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CameraController, "CameraController",
                          [](engine::TypeBuilder<Corvane::Dueling::CameraController>& t) {
                            using C = Corvane::Dueling::CameraController;
                            t.Field("DestinationProximity", &C::DestinationProximity)
                                .Field("DestinationReachedSignalProximity", &C::DestinationReachedSignalProximity)
                                .Field("ContinuousTracking", &C::ContinuousTracking)
                                .Field("FollowCamera", &C::FollowCamera)
                                .Field("Pivot", &C::Pivot)
                                .Field("Camera", &C::Camera)
                                .Field("CameraTrigger", &C::CameraTrigger);
                          });
