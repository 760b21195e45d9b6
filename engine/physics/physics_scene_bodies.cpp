// Building and configuring the Bullet side of bodies.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {
namespace {

// Sleep when kinetic energy per kilogram stays under 0.005 J (0.1 m/s, 0.1 rad/s) for Bullet's 2 s.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Bodies thinner than this sweep only once they move half of it in a step (1.25 m/s at 50 steps a second):
// a shard jittering on the ground would otherwise sweep the world every step, and the overlap it can reach
// at that speed is far less than half of any ground or wall.
constexpr float kCcdThinnest = 0.05f;

glm::mat3 Mat3(const btQuaternion& q) { return glm::mat3_cast(FromBt(q)); }

// Exactly what the compound child would be: anything else keeps the compound, so no pose is rounded.
bool IsIdentity(const btTransform& t) {
  const float kPos = 1e-6f, kRot = 1e-7f;
  return t.getOrigin().length2() <= kPos * kPos && std::abs(std::abs(t.getRotation().w()) - 1.0f) <= kRot;
}

}  // namespace

btTransform ChildFrame(const BodyRecord& b, size_t i) {
  return b.compound ? b.compound->getChildTransform(static_cast<int>(i)) : btTransform::getIdentity();
}

void PhysicsScene::AddBodyToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  const Rigidbody& rb = *b.rigidbody;
  int group = kDynamicGroup, mask = btBroadphaseProxy::AllFilter;
  if (b.solids.empty()) group = mask = 0;  // integrates, touches nothing
  else if (rb.m_isKinematic) group = kKinematicGroup, mask = kDynamicGroup | kTriggerGroup;
  m_world->addRigidBody(b.body.get(), group, mask);
  if (rb.m_isKinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  m_world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsScene::RebuildBody(BodyRecord& b) {
  RemoveBodyFromWorld(b);
  // Mass is shared by volume; the centre of mass and the inertia come from the colliders.
  float totalVolume = 0.0f;
  for (ColliderRecord* c : b.solids) totalVolume += collider_geometry::Volume(c->built);
  size_t n = b.solids.size();
  std::vector<float> share(n);
  Vector3 com(0);
  for (size_t i = 0; i < n; ++i) {
    share[i] = totalVolume > 0.0f ? collider_geometry::Volume(b.solids[i]->built) / totalVolume : 1.0f / n;
    com += share[i] * FromBt(b.solids[i]->local.getOrigin());
  }
  glm::mat3 inertia(0.0f);
  for (size_t i = 0; i < n; ++i) {
    const ColliderRecord& c = *b.solids[i];
    glm::mat3 r = Mat3(c.local.getRotation());
    Vector3 principal = collider_geometry::PrincipalInertia(c.built, share[i]);
    glm::mat3 own = r * glm::mat3(principal.x, 0, 0, 0, principal.y, 0, 0, 0, principal.z) * glm::transpose(r);
    Vector3 d = FromBt(c.local.getOrigin()) - com;
    glm::mat3 shift = glm::mat3(glm::dot(d, d)) - glm::outerProduct(d, d);
    inertia += own + share[i] * shift;
  }
  b.com = n ? com : Vector3(0);
  // Bullet wants principal moments in the body frame; the off-diagonal terms are dropped.
  b.inertiaPerKg = n ? Vector3(inertia[0][0], inertia[1][1], inertia[2][2]) : Vector3(0.1f);
  b.inertiaPerKg = glm::max(b.inertiaPerKg, Vector3(1e-6f));

  b.childShapes.clear();
  for (ColliderRecord* c : b.solids) b.childShapes.push_back(c->shape);
  btTransform toCom(btQuaternion::getIdentity(), ToBt(-b.com));
  if (n == 1 && IsIdentity(toCom * b.solids[0]->local)) {
    b.compound.reset();
    b.body->setCollisionShape(b.solids[0]->shape.get());
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
    for (ColliderRecord* c : b.solids) b.compound->addChildShape(toCom * c->local, c->shape.get());
    b.body->setCollisionShape(n ? static_cast<btCollisionShape*>(b.compound.get()) : m_placeholder.get());
  }

  ApplyBodySettings(b);
  const Transform& t = b.rigidbody->transform();
  btTransform frame = FrameOf(t) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
  b.body->setCenterOfMassTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  b.seenVersion = t.poseVersion();
  b.needsRebuild = false;
  b.built = true;
  AddBodyToWorld(b);
  MoveRiders(b);
}

void PhysicsScene::ApplyBodySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  if (rb.m_isKinematic) body.setMassProps(0.0f, btVector3(0, 0, 0));
  else body.setMassProps(rb.m_mass, ToBt(b.inertiaPerKg * rb.m_mass));
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (rb.m_isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  bool gravity = rb.m_useGravity && !rb.m_isKinematic;
  body.setFlags(gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravity ? ToBt(m_gravity) : btVector3(0, 0, 0));
  body.setDamping(0.0f, 0.0f);  // drag is applied by the scene
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  body.setFriction(0.6f);
  // Fast small bodies (shards, cans) would pass through thin ground in one step without a swept test.
  if (!b.solids.empty()) {
    btVector3 mn, mx;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
    body.setCcdMotionThreshold(0.5f * std::max(smallest, kCcdThinnest));
    body.setCcdSweptSphereRadius(0.4f * smallest);
  }
  if (rb.m_isKinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
}

void PhysicsScene::BodySettingsChanged(BodyRecord& b) {
  if (!b.built || b.needsRebuild) return;  // the rebuild applies them
  bool wasIn = b.inWorld;
  // Bullet sorts bodies into static, kinematic and dynamic when they are added: re-add after a change.
  RemoveBodyFromWorld(b);
  ApplyBodySettings(b);
  if (wasIn) AddBodyToWorld(b);
}

}  // namespace engine::physics_internal

namespace engine::physics_internal {

void PhysicsScene::BodyGroupChanged(BodyRecord& b) {
  b.group = b.rigidbody->m_collisionGroup;
  // The filter is asked when a pair is first found: put the body and its riders in again, so pairs made under
  // the old group go and the new group's are found (or not) at once.
  if (b.inWorld) {
    // What rested on it would hang in the air asleep once the pair goes: wake the other sides.
    for (int m = 0; m < m_dispatcher->getNumManifolds(); ++m) {
      btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(m);
      const btCollisionObject* other = manifold->getBody0() == b.body.get() ? manifold->getBody1()
                                       : manifold->getBody1() == b.body.get() ? manifold->getBody0()
                                                                               : nullptr;
      if (other) other->activate(true);
    }
    RemoveBodyFromWorld(b);
    AddBodyToWorld(b);
    b.body->activate(true);
  }
  auto riders = b.triggers;
  for (ColliderRecord* r : riders) UnplaceCollider(*r);  // placed again by the next Sync
}

}  // namespace engine::physics_internal
