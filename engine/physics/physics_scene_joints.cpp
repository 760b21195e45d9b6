// Joints of the physics scene: Bullet cone-twist constraints between two body records.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {

void PhysicsScene::AddJoint(Joint& j) {
  if (j.m_record) return;
  auto r = std::make_unique<JointRecord>();
  r->joint = &j;
  r->id = j.Id();
  j.m_record = r.get();
  m_joints.push_back(std::move(r));
}

void PhysicsScene::RemoveJoint(Joint& j) {
  JointRecord* r = j.m_record;
  if (!r) return;
  DropConstraint(*r);
  j.m_record = nullptr;
  m_joints.erase(std::remove_if(m_joints.begin(), m_joints.end(), [r](const auto& p) { return p.get() == r; }),
                 m_joints.end());
}

size_t PhysicsScene::activeJointCount() const {
  return static_cast<size_t>(
      std::count_if(m_joints.begin(), m_joints.end(), [](const auto& j) { return j->constraint != nullptr; }));
}

void PhysicsScene::DropConstraint(JointRecord& r) {
  if (!r.constraint) return;
  m_world->removeConstraint(r.constraint.get());
  r.constraint.reset();
  r.a = r.b = nullptr;
}

void PhysicsScene::DropJointsOf(const BodyRecord& b) {
  for (auto& j : m_joints)
    if (j->a == &b || j->b == &b) DropConstraint(*j);
}

void PhysicsScene::MakeConstraint(JointRecord& r, BodyRecord& a, BodyRecord& b) {
  // Frames in each body's centre-of-mass frame, both at the pivot and aligned with the world as it is now, so
  // the pose at this moment is the joint's rest pose.
  const Joint& joint = *r.joint;
  btTransform pivot(btQuaternion::getIdentity(), ToBt(joint.WorldAnchor()));
  btTransform inA = a.body->getWorldTransform().inverse() * pivot;
  btTransform inB = b.body->getWorldTransform().inverse() * pivot;
  auto constraint = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, inA, inB);
  const btScalar swing = btScalar(joint.swingLimit) * SIMD_RADS_PER_DEG;
  const btScalar twist = btScalar(joint.twistLimit) * SIMD_RADS_PER_DEG;
  constraint->setLimit(swing, swing, twist);
  // Neighbouring parts overlap at the pivot; letting them collide would push the figure apart.
  m_world->addConstraint(constraint.get(), true);
  a.body->activate(true);
  b.body->activate(true);
  r.a = &a;
  r.b = &b;
  r.constraint = std::move(constraint);
}

void PhysicsScene::SyncJoints() {
  for (auto& j : m_joints) {
    JointRecord& r = *j;
    // Looked up again only after a body came or went: the search through the object's components each step
    // for every joint of every figure was most of this loop.
    if (r.bodiesSeen != m_bodyEpoch) {
      r.own = r.joint->gameObject().GetComponent<Rigidbody>();
      r.bodiesSeen = m_bodyEpoch;
    }
    Rigidbody* own = r.own;
    Rigidbody* other = r.joint->connectedBody.Get();
    BodyRecord* a = own ? own->m_record : nullptr;
    BodyRecord* b = other ? other->m_record : nullptr;
    const bool wanted = a && b && a != b && a->inWorld && b->inWorld &&
                        (!own->m_isKinematic || !other->m_isKinematic);
    if (r.constraint && (!wanted || r.a != a || r.b != b)) DropConstraint(r);
    if (wanted && !r.constraint) MakeConstraint(r, *a, *b);
  }
}

}  // namespace engine::physics_internal
