#include "engine/physics/physics_scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {
namespace {

constexpr int kHandleTag = 0x43440000;  // high bits of userIndex on every object this module makes

// Bullet world whose integration first caps the spin of each body.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                PhysicsScene& scene)
      : btDiscreteDynamicsWorld(d, b, s, c), m_scene(scene) {}

 protected:
  void integrateTransforms(btScalar timeStep) override {
    m_scene.CapAngularVelocities(m_nonStaticRigidBodies);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

 private:
  PhysicsScene& m_scene;
};

// Bullet's own group and mask test, then: bodies of one collision group never pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : m_scene(scene) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    // Group 0 means no group, so such objects are filtered by the masks alone. Two bodies that
    // both carry group 3 never pair, and a trigger riding on one of them counts as group 3 too.
    uint32_t group = m_scene.GroupOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
    return group == 0 || group != m_scene.GroupOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const PhysicsScene& m_scene;
};

// The last record fills the gap and takes over its index, so removal needs no search but the
// list's order is not kept. The record is destroyed here, so whatever points at it must be
// unhooked beforehand.
template <class R>
void SwapRemove(std::vector<std::unique_ptr<R>>& list, R* record) {
  size_t i = record->index;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.center == b.center && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction;
}

// A quaternion and its negative are the same rotation, hence the inner absolute value. The dot
// product is the cosine of half the angle between the two, so 1e-6 lets about 0.16 degrees pass as
// unchanged.
bool NearlySame(const btTransform& a, const btTransform& b) {
  const float kPos = 1e-5f, kRot = 1e-6f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kPos * kPos) return false;
  return std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kRot;
}

}  // namespace

uint32_t PhysicsScene::AcquireHandle(HandleKind kind, ColliderRecord* collider, BodyRecord* body) {
  uint32_t slot;
  if (!m_freeHandles.empty()) {
    slot = m_freeHandles.back();
    m_freeHandles.pop_back();
  } else {
    slot = static_cast<uint32_t>(m_handles.size());
    m_handles.emplace_back();
  }
  HandleSlot& h = m_handles[slot];
  h.kind = kind;
  h.collider = collider;
  h.body = body;
  return slot;
}

void PhysicsScene::ReleaseHandle(uint32_t slot) {
  HandleSlot& h = m_handles[slot];
  ++h.generation;  // every Bullet object still carrying the old generation now resolves to nothing
  h.kind = HandleKind::None;
  h.collider = nullptr;
  h.body = nullptr;
  m_freeHandles.push_back(slot);
}

void PhysicsScene::SetHandle(btCollisionObject& object, uint32_t slot) const {
  const HandleSlot& h = m_handles[slot];
  object.setUserPointer(nullptr);
  object.setUserIndex(kHandleTag | static_cast<int>(h.kind));
  object.setUserIndex2(static_cast<int>(slot));
  object.setUserIndex3(static_cast<int>(h.generation));
}

// Resolves an object to its slot only if tag, slot number, generation and kind all agree. When
// slot 5 is released at generation 2 and reused at 3, an object still stamped 2 gives nullptr
// instead of the new owner.
const HandleSlot* PhysicsScene::Lookup(const btCollisionObject& object) const {
  int tag = object.getUserIndex();
  if ((tag & ~0xFF) != kHandleTag) return nullptr;
  auto slot = static_cast<uint32_t>(object.getUserIndex2());
  if (slot >= m_handles.size()) return nullptr;
  const HandleSlot& h = m_handles[slot];
  if (h.generation != static_cast<uint32_t>(object.getUserIndex3()) || h.kind != static_cast<HandleKind>(tag & 0xFF) ||
      h.kind == HandleKind::None)
    return nullptr;
  return &h;
}

PhysicsScene::PhysicsScene() {
  // Bullet's default pools hold 4096 persistent manifolds and 4096 collision algorithms, allocated and touched
  // at once; a scene of a few dozen bodies stays far below 256, and a pool that runs out falls back to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  m_config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
  m_broadphase = std::make_unique<btDbvtBroadphase>();
  m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  m_world = std::make_unique<DynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get(),
                                            *this);
  m_world->setGravity(ToBt(m_gravity));
  m_pairFilter = std::make_unique<PairFilter>(*this);
  m_world->getPairCache()->setOverlapFilterCallback(m_pairFilter.get());
  m_placeholder = std::make_unique<btSphereShape>(0.05f);
}

// Constraints go first because they refer to the bodies, then the bodies, then the standalone
// objects. Each component's m_record is cleared so that it does not point at a freed record.
PhysicsScene::~PhysicsScene() {
  for (auto& j : m_joints) {
    DropConstraint(*j);
    j->joint->m_record = nullptr;
  }
  m_joints.clear();
  for (auto& b : m_bodies) {
    RemoveBodyFromWorld(*b);
    b->rigidbody->m_record = nullptr;
  }
  for (auto& c : m_colliders) {
    if (c->object) m_world->removeCollisionObject(c->object.get());
    c->collider->m_record = nullptr;
  }
  m_bodies.clear();
  m_colliders.clear();
}

// ---- registration ----

void PhysicsScene::AddCollider(Collider& c) {
  if (c.m_record) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = &c;
  r->transform = &c.transform();
  r->id = c.Id();
  r->index = m_colliders.size();
  r->handle = AcquireHandle(HandleKind::Collider, r.get(), nullptr);
  c.m_record = r.get();
  m_colliders.push_back(std::move(r));
}

// UnplaceCollider must run before the record is freed, since the body's lists and m_awake hold raw
// pointers to it. Its touching episodes are forgotten, so no exit event follows.
void PhysicsScene::RemoveCollider(Collider& c) {
  ColliderRecord* r = c.m_record;
  if (!r) return;
  UnplaceCollider(*r);
  m_contacts.Forget(r->id);
  ReleaseHandle(r->handle);
  c.m_record = nullptr;
  SwapRemove(m_colliders, r);
}

void PhysicsScene::ColliderChanged(Collider& c) {
  if (!c.m_record) return;
  UnplaceCollider(*c.m_record);
  c.m_record->needsShape = true;
}

void PhysicsScene::AddBody(Rigidbody& rb) {
  if (rb.m_record) return;
  auto r = std::make_unique<BodyRecord>();
  r->rigidbody = &rb;
  r->transform = &rb.transform();
  r->id = rb.Id();
  r->index = m_bodies.size();
  r->handle = AcquireHandle(HandleKind::Body, nullptr, r.get());
  r->group = rb.m_collisionGroup;
  ++m_bodyEpoch;
  btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, nullptr, m_placeholder.get(), btVector3(1, 1, 1));
  r->body = std::make_unique<btRigidBody>(info);
  SetHandle(*r->body, r->handle);
  r->body->setLinearVelocity(ToBt(rb.m_velocity));
  r->body->setAngularVelocity(ToBt(rb.m_angularVelocity));
  BodyRecord* raw = r.get();
  // Set before the loop below, because FindAttachment skips a Rigidbody whose record is null. The
  // test against raw leaves out colliders that belong to a nearer body further down.
  rb.m_record = raw;
  m_bodies.push_back(std::move(r));
  // Colliders already simulated below this body now move with it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->m_record && FindAttachment(*c) == raw) UnplaceCollider(*c->m_record);
}

void PhysicsScene::RemoveBody(Rigidbody& rb) {
  BodyRecord* r = rb.m_record;
  if (!r) return;
  DropJointsOf(*r);
  // The velocities go back to the component, so AddBody can start from them if the body is
  // registered again.
  rb.m_velocity = FromBt(r->body->getLinearVelocity());
  rb.m_angularVelocity = FromBt(r->body->getAngularVelocity());
  RemoveBodyFromWorld(*r);
  // A copy, because UnplaceCollider erases each rider from the body's own lists. The riders stay
  // registered, and the next Sync attaches them to another body above them or makes them
  // standalone.
  auto riders = r->solids;
  riders.insert(riders.end(), r->triggers.begin(), r->triggers.end());
  for (ColliderRecord* c : riders) UnplaceCollider(*c);
  ReleaseHandle(r->handle);
  ++m_bodyEpoch;
  rb.m_record = nullptr;
  SwapRemove(m_bodies, r);
}

void PhysicsScene::RemoveDestroyed(Component& c) {
  if (auto* collider = dynamic_cast<Collider*>(&c)) RemoveCollider(*collider);
  else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    RemoveBody(*rb);
    ++m_bodyEpoch;  // also one never simulated: joints must not keep pointing at it
  }
  else if (auto* joint = dynamic_cast<Joint*>(&c)) RemoveJoint(*joint);
}

void PhysicsScene::SetGravity(const Vector3& g) {
  m_gravity = g;
  m_world->setGravity(ToBt(g));
  // Bullet's setGravity writes the world value into active bodies, so each body's own settings are
  // applied again after it.
  for (auto& b : m_bodies) ApplyBodySettings(*b);
}

// The nearest simulated body wins, starting at the collider's own object. A Rigidbody without a
// record is passed over, so its colliders join the next body up, or none.
BodyRecord* PhysicsScene::FindAttachment(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->m_record) return rb->m_record;
  return nullptr;
}

// ---- placement ----

btTransform PhysicsScene::FrameOf(const Transform& t) const {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform PhysicsScene::ShapeFrame(const ColliderRecord& r) const {
  ColliderGeometry g = collider_geometry::Place(r.built, r.collider->transform());
  return btTransform(ToBt(g.rotation), ToBt(g.position));
}

// With the body's object at (0, 2, 0), unrotated, and the shape's centre at (0, 3, 0), this gives
// (0, 1, 0). It is relative to the object's origin, not to the centre of mass.
btTransform PhysicsScene::LocalInBody(const ColliderRecord& r, const BodyRecord& b) const {
  return FrameOf(b.rigidbody->transform()).inverse() * ShapeFrame(r);
}

// Bullet places a body by its centre of mass, so the object's origin lies at minus com in the
// body's axes. With com (0, 0.5, 0) and an unrotated body at (0, 2.5, 0), the origin is (0, 2, 0).
btTransform PhysicsScene::OriginFrame(const BodyRecord& r) const {
  return r.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-r.com));
}

void PhysicsScene::BuildShape(ColliderRecord& r) {
  ColliderShape s = r.collider->shape();
  r.built = s;
  const float kMin = 1e-4f;  // Bullet misbehaves with zero-size shapes
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      btVector3 half = ToBt(glm::max(s.halfExtents, Vector3(kMin)));
      auto box = std::make_shared<btBoxShape>(half);
      // The default margin would round off small boxes; keep it well inside the box.
      box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
      r.shape = box;
      break;
    }
    case ColliderShape::Kind::Sphere: r.shape = std::make_shared<btSphereShape>(std::max(s.radius, kMin)); break;
    case ColliderShape::Kind::Capsule: {
      float radius = std::max(s.radius, kMin);
      // Bullet wants the distance between the cap centres, not the full height: height 2 with
      // radius 0.5 gives a segment of 1.
      float segment = 2.0f * collider_geometry::CapsuleHalfSegment(s);
      if (s.direction == 0) r.shape = std::make_shared<btCapsuleShapeX>(radius, segment);
      else if (s.direction == 2) r.shape = std::make_shared<btCapsuleShapeZ>(radius, segment);
      else r.shape = std::make_shared<btCapsuleShape>(radius, segment);
      break;
    }
  }
  r.needsShape = false;
}

// A solid collider on a body gets no object of its own: it joins the body's solids, and the body
// leaves the world to be rebuilt later in Sync. Any other collider gets a static collision object,
// which for a trigger on a body follows it through MoveRiders.
void PhysicsScene::PlaceCollider(ColliderRecord& r) {
  if (r.needsShape) BuildShape(r);
  r.trigger = r.collider->isTrigger();
  BodyRecord* b = FindAttachment(*r.collider);
  r.body = b;
  if (b) r.local = LocalInBody(r, *b);
  r.seenVersion = r.collider->transform().poseVersion();
  r.needsPlacement = false;
  if (b && !r.trigger) {
    RemoveBodyFromWorld(*b);
    b->solids.push_back(&r);
    b->needsRebuild = true;
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  // The handle and r.body are set before the object enters the world, because the pair filter
  // looks up its group through them.
  SetHandle(*r.object, r.handle);
  r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  r.object->setFriction(0.6f);
  r.object->setWorldTransform(b ? FrameOf(b->rigidbody->transform()) * r.local : ShapeFrame(r));
  if (r.trigger) m_world->addCollisionObject(r.object.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
  else m_world->addCollisionObject(r.object.get(), kStaticGroup, kDynamicGroup | kTriggerGroup);
  WakeStandalone(r);
  if (b) b->triggers.push_back(&r);
}

// Each part checks its own state, so this also works on a collider that is not placed. The shape
// is kept, and PlaceCollider reuses it unless needsShape is set.
void PhysicsScene::UnplaceCollider(ColliderRecord& r) {
  if (r.object) {
    m_world->removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (r.awake) {
    EraseValue(m_awake, &r);
    r.awake = false;
  }
  if (BodyRecord* b = r.body) {
    if (std::find(b->solids.begin(), b->solids.end(), &r) != b->solids.end()) {
      // The compound still points at this shape: take the body out until it is rebuilt.
      RemoveBodyFromWorld(*b);
      EraseValue(b->solids, &r);
      b->needsRebuild = true;
    }
    EraseValue(b->triggers, &r);
    r.body = nullptr;
  }
  r.needsPlacement = true;
}

void PhysicsScene::UpdateColliderPose(ColliderRecord& r) {
  if (!SameShape(r.collider->shape(), r.built)) {
    UnplaceCollider(r);
    r.needsShape = true;
    PlaceCollider(r);
    return;
  }
  if (BodyRecord* b = r.body) {
    btTransform local = LocalInBody(r, *b);
    // r.local is left alone for a tiny change, so slow drift is measured from the last applied
    // pose and adds up until it counts.
    if (NearlySame(local, r.local)) return;
    r.local = local;
    if (r.trigger || !b->built || b->needsRebuild) return;  // riders move with MoveRiders
    if (!b->compound) {
      // The shape is the body's own: a moved collider needs the centre of mass and maybe a compound again.
      RemoveBodyFromWorld(*b);
      b->needsRebuild = true;
      return;
    }
    // A solid's position in this list is also its child number in the compound; ResolveSide relies
    // on the same match.
    auto it = std::find(b->solids.begin(), b->solids.end(), &r);
    int child = static_cast<int>(it - b->solids.begin());
    b->compound->updateChildTransform(child, btTransform(btQuaternion::getIdentity(), ToBt(-b->com)) * local);
    if (b->inWorld) m_world->updateSingleAabb(b->body.get());
    return;
  }
  if (r.object) {
    r.object->setWorldTransform(ShapeFrame(r));
    m_world->updateSingleAabb(r.object.get());
    WakeStandalone(r);
  }
}

void PhysicsScene::WakeStandalone(ColliderRecord& r) {
  // Awake through the next step, which finds the pairs at the new pose; asleep again after it, unless moved.
  r.object->setActivationState(ACTIVE_TAG);
  // Woken by Sync at count 7, it may sleep once the step has raised the count to 8. Woken by
  // AfterStep at count 8, it stays awake until 9, so through the whole next step.
  r.awakeUntil = m_stepCount + 1;
  if (!r.awake) {
    r.awake = true;
    m_awake.push_back(&r);
  }
}

void PhysicsScene::SleepUnmoved() {
  for (size_t i = 0; i < m_awake.size();) {
    ColliderRecord& r = *m_awake[i];
    if (r.awakeUntil > m_stepCount) {
      ++i;
      continue;
    }
    // Bullet keeps the contacts of a pair of sleepers as they were: a resting touch stays a touch.
    r.object->setActivationState(ISLAND_SLEEPING);
    r.awake = false;
    m_awake[i] = m_awake.back();
    m_awake.pop_back();
  }
}

void PhysicsScene::MoveRiders(BodyRecord& b) {
  if (b.triggers.empty()) return;
  btTransform origin = OriginFrame(b);
  for (ColliderRecord* r : b.triggers) {
    if (!r->object) continue;
    r->object->setWorldTransform(origin * r->local);
    m_world->updateSingleAabb(r->object.get());
    WakeStandalone(*r);
  }
}

// ---- per step ----

void PhysicsScene::Sync(const float* beforeStep) {
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    ColliderRecord& r = *m_colliders[i];
    const Transform& t = *r.transform;
    uint64_t version = t.poseVersion();
    if (!r.needsPlacement && version != r.seenVersion) {
      bool onBodyObject = r.body && r.body->transform == &t;
      // A collider on its body's own object cannot change hands; elsewhere a reparent may move it.
      if (!onBodyObject && FindAttachment(*r.collider) != r.body) UnplaceCollider(r);
      // The body wrote this pose itself after the last step, or the object moved as a whole (an animated
      // kinematic body): nothing moved relative to the body unless the shape (with the object's scale) did.
      else if (onBodyObject && (version == r.body->seenVersion || SameShape(r.collider->shape(), r.built)))
        r.seenVersion = version;
    }
    if (r.needsPlacement) PlaceCollider(r);
    else if (version != r.seenVersion) UpdateColliderPose(r);
    r.seenVersion = version;
  }
  SyncBodies(beforeStep);
  SyncJoints();
}

// The one walk over every body a step makes before Bullet's own: poses moved from outside (a sleeping body
// too may be moved), then, before a step, the velocity each body starts it with and the drag.
void PhysicsScene::SyncBodies(const float* step) {
  for (auto& b : m_bodies) {
    if (b->needsRebuild) RebuildBody(*b);
    else SyncBodyPose(*b);
    if (step) PrepareForStep(*b, *step);
  }
}

// A transform changed from outside gives the starting pose, otherwise Bullet's own pose does; a
// pending move request then replaces position, rotation or both. On a kinematic body a request is
// a sweep, on a dynamic one a jump.
void PhysicsScene::SyncBodyPose(BodyRecord& b) {
  const Transform& t = *b.transform;
  bool moved = t.poseVersion() != b.seenVersion;
  if (!moved && !b.hasMovePosition && !b.hasMoveRotation) return;
  btTransform origin = moved ? FrameOf(t) : OriginFrame(b);
  bool sweep = b.rigidbody->m_isKinematic && (b.hasMovePosition || b.hasMoveRotation);
  if (b.hasMovePosition) origin.setOrigin(ToBt(b.movePosition));
  if (b.hasMoveRotation) origin.setRotation(ToBt(b.moveRotation));
  b.hasMovePosition = b.hasMoveRotation = false;
  btTransform com = origin * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
  btRigidBody& body = *b.body;
  if (sweep) {
    // Bullet turns the move into a velocity over the step, so the body pushes what is in its way.
    body.setWorldTransform(com);
    b.movedThisStep = true;
  } else {
    body.setCenterOfMassTransform(com);
    // For a kinematic body setCenterOfMassTransform keeps the old pose as the interpolation pose,
    // from which Bullet would derive a velocity. Setting it to the new pose too makes the jump
    // carry no speed.
    body.setInterpolationWorldTransform(com);
    body.activate(true);
  }
  if (b.inWorld) m_world->updateSingleAabb(&body);
  b.seenVersion = t.poseVersion();
  MoveRiders(b);
}

void PhysicsScene::TeleportBody(BodyRecord& b, const Vector3& position, const Quat& rotation) {
  if (!b.built || b.needsRebuild) return;  // the rebuild reads the transform
  btTransform com = btTransform(ToBt(rotation), ToBt(position)) *
                    btTransform(btQuaternion::getIdentity(), ToBt(b.com));
  b.body->setCenterOfMassTransform(com);
  b.body->setInterpolationWorldTransform(com);
  b.body->activate(true);
  if (b.inWorld) m_world->updateSingleAabb(b.body.get());
  b.seenVersion = b.rigidbody->transform().poseVersion();
  MoveRiders(b);
}

void PhysicsScene::PrepareForStep(BodyRecord& b, float step) {
  btRigidBody& body = *b.body;
  b.preStepVelocity = body.getLinearVelocity();
  // Asleep is the common case at rest: it is told by the Bullet body alone, without the component.
  if (!body.isActive() || !b.inWorld || b.rigidbody->m_isKinematic) return;
  // Drag as a rate: each step scales velocity by 1 / (1 + drag * step).
  const Rigidbody& rb = *b.rigidbody;
  if (rb.m_drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.m_drag * step));
  if (rb.m_angularDrag > 0.0f) body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.m_angularDrag * step));
}

void PhysicsScene::BeforeStep(float step) {
  m_live.clear();  // a step of no time simulates nothing, and nothing is written back after it
  Sync(&step);
}

// Bullet's list of the bodies it simulates, asleep or not, right before it moves them: what is awake here
// (woken by a touch in this step too) is what moves, so the step's later walks keep to these.
void PhysicsScene::CapAngularVelocities(const btAlignedObjectArray<btRigidBody*>& simulated) {
  m_live.clear();
  for (int i = 0; i < simulated.size(); ++i) {
    btRigidBody& body = *simulated[i];
    if (!body.isActive()) continue;  // a sleeping body does not move this step
    const HandleSlot* h = Lookup(body);
    if (!h || h->kind != HandleKind::Body) continue;
    BodyRecord& b = *h->body;
    m_live.push_back(&b);
    if (b.rigidbody->m_isKinematic) continue;
    float cap = std::max(0.0f, b.rigidbody->m_maxAngularVelocity);
    btVector3 w = body.getAngularVelocity();
    float len2 = w.length2();
    if (len2 > cap * cap) body.setAngularVelocity(len2 > 0.0f ? w * (cap / std::sqrt(len2)) : w);
  }
}

void PhysicsScene::AfterStep() {
  m_moved.clear();
  bool nested = false;
  for (BodyRecord* live : m_live) {
    BodyRecord* b = live;
    if (!b->inWorld) continue;
    bool kinematic = b->rigidbody->m_isKinematic;
    if (kinematic && !b->movedThisStep) continue;
    b->movedThisStep = false;
    int depth = 0;
    for (const Transform* t = b->transform->parent(); t; t = t->parent()) ++depth;
    nested = nested || depth > 0;
    m_moved.push_back({depth, b});
  }
  // Parents first: a body below another keeps its own simulated pose instead of being carried along.
  if (nested)
    std::stable_sort(m_moved.begin(), m_moved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : m_moved) {
    btTransform origin = OriginFrame(*b);
    b->transform->SetPositionAndRotation(FromBt(origin.getOrigin()), FromBt(origin.getRotation()));
  }
  for (auto& [depth, b] : m_moved) {
    b->seenVersion = b->transform->poseVersion();
    MoveRiders(*b);
  }
  // Bullet refreshes the broadphase boxes of moved bodies only at the start of the next step; queries
  // before then refresh them first.
  m_boxesStale = true;
}

void PhysicsScene::Step(float step) {
  BeforeStep(step);
  // With 0 substeps Bullet runs exactly one step of the given length, without splitting it or
  // carrying time over.
  m_world->stepSimulation(step, 0, step);
  ++m_stepCount;
  m_simulatedTime += step;
  AfterStep();
  m_events.clear();
  m_contacts.Update(*m_dispatcher, *this, m_events);
  SleepUnmoved();
  // Delivery walks a local list, so a handler that steps the scene again, which clears m_events,
  // cannot change the list under this loop.
  auto events = std::move(m_events);
  m_events.clear();
  for (const PhysicsEvent& e : events) Deliver(e);
}

// ---- reports back to components ----

uint32_t PhysicsScene::GroupOf(const btCollisionObject& object) const {
  const HandleSlot* h = Lookup(object);
  if (!h) return 0;
  const BodyRecord* b = h->kind == HandleKind::Body ? h->body : h->collider->body;
  return b ? b->group : 0;
}

// Maps one side of a contact to the collider behind it, or to nullptr when the handle is stale or
// the child number does not fit the body's solids.
const ColliderRecord* PhysicsScene::ResolveSide(const btCollisionObject& object, int childIndex) const {
  const HandleSlot* h = Lookup(object);
  if (!h) return nullptr;
  if (h->kind == HandleKind::Collider) return h->collider;
  const BodyRecord& b = *h->body;
  // Bullet numbers compound children; a shape used directly reports no child (-1).
  if (!b.compound) return b.solids.size() == 1 ? b.solids[0] : nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) return nullptr;
  return b.solids[static_cast<size_t>(childIndex)];
}

}  // namespace engine::physics_internal
