#pragma once
// A joint between this object's body and another body: a ball-and-socket with a cone of swing and a range of
// twist, so a chain of bodies (a limp figure) stays together and bends only so far.
//
// The joint only acts while at least one of its two bodies is dynamic. It is made from the bodies' poses at the
// moment that first happens (two kinematic bodies animated into a pose, then released, keep that pose as their
// rest), and dropped again once both are kinematic. Either body leaving the simulation drops it too.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
namespace physics_internal {
struct JointRecord;
class PhysicsScene;
}  // namespace physics_internal

class Joint final : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // the other body; none: the joint does nothing
  Vector3 anchor{0};             // the pivot, in this object's local space
  float swingLimit = 45.0f;      // degrees the connected body may swing away from its rest, each way
  float twistLimit = 30.0f;      // degrees of twist about the joint's axis, each way

  // Whether the joint currently holds the two bodies together.
  bool isActive() const;
  Vector3 WorldAnchor() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::PhysicsScene;
  PhysicsSystem* m_system = nullptr;
  physics_internal::JointRecord* m_record = nullptr;  // owned by the scene while enabled
};

}  // namespace engine
