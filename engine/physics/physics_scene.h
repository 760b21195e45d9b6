#pragma once
// Internal to the physics module: only engine/physics .cpp files include this header (it pulls in Bullet).
//
// The scene mirrors the simulated components into one Bullet world:
// - every simulated Collider has a ColliderRecord with its Bullet shape. A solid collider attached to a
//   body is a child of the body's compound shape, except that a body whose only solid collider sits at its
//   centre of mass unrotated uses that collider's shape itself (a one-child compound costs Bullet an extra
//   dispatch and an extra tree on every pair); any other collider (static, or a trigger, attached or not)
//   is a standalone collision object, and an attached trigger is moved along with its body.
// - every simulated Rigidbody has a BodyRecord with its btRigidBody. The body's Bullet frame sits at the
//   centre of mass; the transform origin is `com` behind it in body axes.
// Bullet objects carry a tagged handle back to their record, never a pointer: a slot of the scene's handle
// table and that slot's generation, which moves on when the record goes, so a stale Bullet report resolves
// to nothing instead of to freed memory (and a live one to its record without a lookup of the component).
// A standalone collision object sleeps while nothing moves it (Bullet then skips its pairs with sleeping
// bodies and with other sleepers, as it does for its own static bodies) and is woken for the steps after
// the scene places or moves it.
// Structural changes (enable, disable, attach, shape edits, reparenting) only mark records; Sync() applies
// them before every step and every query. Records hold raw component pointers: components remove their
// record in OnDisable, which always runs before they go away.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Collider;
class Component;
class Joint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_internal {

enum class HandleKind : int { None = 0, Collider = 1, Body = 2 };

// Broadphase groups. Static and kinematic objects never pair with each other; triggers pair with all.
// Besides, the scene's pair filter keeps apart the bodies of one collision group (Rigidbody::collisionGroup)
// and the triggers riding them.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 16;

struct ColliderRecord;
struct BodyRecord;

// What a handle names while its record lives.
struct HandleSlot {
  uint32_t generation = 0;
  HandleKind kind = HandleKind::None;
  ColliderRecord* collider = nullptr;  // kind Collider: the standalone collider
  BodyRecord* body = nullptr;          // kind Body
};

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct ColliderRecord {
  Collider* collider = nullptr;
  Transform* transform = nullptr;             // the collider's, kept: the per-step checks read it
  ObjectId id;
  size_t index = 0;                           // position in the scene's collider list
  uint32_t handle = 0;                        // slot in the scene's handle table
  ColliderShape built;                        // the shape the Bullet shape was made from
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  BodyRecord* body = nullptr;                 // attached body, if any
  btTransform local = btTransform::getIdentity();  // pose in the body's transform-origin frame
  bool trigger = false;                       // as placed
  bool needsPlacement = true;
  bool needsShape = true;
  uint64_t seenVersion = ~0ull;
  uint64_t awakeUntil = 0;                    // standalone object: step count after which it may sleep
  bool awake = false;                         // standalone object: in the scene's list of woken objects
};

// Pose of solid child `i` in the body's Bullet (centre of mass) frame.
btTransform ChildFrame(const BodyRecord& b, size_t i);

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;         // the body's, kept: the per-step checks read it
  ObjectId id;
  size_t index = 0;
  uint32_t handle = 0;                    // slot in the scene's handle table
  uint32_t group = 0;                     // the body's collision group, 0 for none
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // null when the body uses its one solid's shape directly
  std::vector<std::shared_ptr<btCollisionShape>> childShapes;  // alive while the compound points at them
  std::vector<ColliderRecord*> solids;    // compound children, in child order once rebuilt
  std::vector<ColliderRecord*> triggers;  // standalone triggers riding along
  Vector3 com{0};                         // centre of mass in the transform-origin frame
  Vector3 inertiaPerKg{0.1f};             // principal moments about the centre of mass for 1 kg
  bool inWorld = false;
  bool needsRebuild = true;
  bool built = false;
  uint64_t seenVersion = ~0ull;
  bool hasMovePosition = false, hasMoveRotation = false;
  bool movedThisStep = false;             // a kinematic move whose end pose goes back to the transform
  Vector3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  btVector3 preStepVelocity{0, 0, 0};
};

// A Joint's constraint, made while at least one of its bodies is dynamic (see joint.h). The constraint points at
// both btRigidBodies, so it is removed before either body record goes away.
struct JointRecord {
  Joint* joint = nullptr;
  ObjectId id;
  Rigidbody* own = nullptr;      // the body on the joint's object, as found at `bodiesSeen`
  uint64_t bodiesSeen = ~0ull;   // the scene's body epoch when `own` was looked up
  BodyRecord* a = nullptr;  // the joint's own body and the connected one, while the constraint exists
  BodyRecord* b = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Registration, from the components' OnEnable / OnDisable.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);  // shape or trigger flag edited
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodySettingsChanged(BodyRecord& r);  // kinematic, gravity or mass edited
  void BodyGroupChanged(BodyRecord& r);
  void RemoveDestroyed(Component& c);       // safety net for a component that vanished while simulated
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  size_t activeJointCount() const;

  void SetGravity(const Vector3& g);
  Vector3 gravity() const { return m_gravity; }

  // Applies what changed since the last call; with `beforeStep`, also readies the bodies for a step that long.
  void Sync(const float* beforeStep = nullptr);
  // Makes sure the body's shape and mass are built (forces and the centre of mass need them).
  void Prepare(BodyRecord& r) {
    if (r.needsRebuild) Sync();
  }
  // One Bullet step of exactly `step` seconds, then the trigger and collision events.
  void Step(float step);

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
               bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all);

  // Pose of the transform origin of a body, from Bullet.
  btTransform OriginFrame(const BodyRecord& r) const;
  void TeleportBody(BodyRecord& r, const Vector3& position, const Quat& rotation);
  // The record a Bullet object stands for, or null for a stale or foreign object.
  const HandleSlot* Lookup(const btCollisionObject& object) const;
  // The collider record of one side of a Bullet pair (`childIndex` as Bullet reports it), or null.
  const ColliderRecord* ResolveSide(const btCollisionObject& object, int childIndex) const;
  // The collision group a Bullet object takes part in: its body's, a rider's body's, else 0.
  uint32_t GroupOf(const btCollisionObject& object) const;
  // The body a collider belongs to: the nearest simulated Rigidbody on its object or above it.
  BodyRecord* FindAttachment(const Collider& c) const;

  // Called by the Bullet world between solving and integrating with the bodies it simulates, so capped spins
  // are what moves bodies; keeps the awake ones for the rest of the step.
  void CapAngularVelocities(const btAlignedObjectArray<btRigidBody*>& simulated);

  uint64_t stepCount() const { return m_stepCount; }
  double simulatedTime() const { return m_simulatedTime; }
  size_t colliderCount() const { return m_colliders.size(); }
  size_t bodyCount() const { return m_bodies.size(); }

 private:
  void PlaceCollider(ColliderRecord& r);
  void UnplaceCollider(ColliderRecord& r);
  void BuildShape(ColliderRecord& r);
  void UpdateColliderPose(ColliderRecord& r);
  void RebuildBody(BodyRecord& r);
  void ApplyBodySettings(BodyRecord& r);
  void AddBodyToWorld(BodyRecord& r);
  void RemoveBodyFromWorld(BodyRecord& r);
  void SyncBodyPose(BodyRecord& r);
  void MoveRiders(BodyRecord& r);
  void SyncBodies(const float* beforeStep);
  void PrepareForStep(BodyRecord& r, float step);
  void BeforeStep(float step);
  void AfterStep();
  btTransform FrameOf(const Transform& t) const;
  btTransform ShapeFrame(const ColliderRecord& r) const;  // world pose of the shape, from its transform
  btTransform LocalInBody(const ColliderRecord& r, const BodyRecord& b) const;
  void Deliver(const PhysicsEvent& e);
  uint32_t AcquireHandle(HandleKind kind, ColliderRecord* collider, BodyRecord* body);
  void ReleaseHandle(uint32_t slot);
  void SetHandle(btCollisionObject& object, uint32_t slot) const;
  // Wakes a standalone object for the next step; SleepUnmoved puts back to sleep those not moved since.
  void WakeStandalone(ColliderRecord& r);
  void SleepUnmoved();
  // Joints: constraints made and dropped as their bodies turn dynamic or kinematic (end of every Sync).
  void SyncJoints();
  void MakeConstraint(JointRecord& r, BodyRecord& a, BodyRecord& b);
  void DropConstraint(JointRecord& r);
  void DropJointsOf(const BodyRecord& b);

  Vector3 m_gravity{0.0f, -9.81f, 0.0f};
  std::unique_ptr<btOverlapFilterCallback> m_pairFilter;  // outlives the world that asks it
  std::unique_ptr<btDefaultCollisionConfiguration> m_config;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
  std::unique_ptr<btSphereShape> m_placeholder;  // shape of a body with no solid collider
  std::vector<std::unique_ptr<ColliderRecord>> m_colliders;
  std::vector<std::unique_ptr<BodyRecord>> m_bodies;
  std::vector<std::unique_ptr<JointRecord>> m_joints;
  uint64_t m_bodyEpoch = 0;  // moves on whenever a body enters or leaves the simulation
  std::vector<HandleSlot> m_handles;
  std::vector<uint32_t> m_freeHandles;
  std::vector<ColliderRecord*> m_awake;  // standalone objects woken by a placement or a move
  ContactTracker m_contacts;
  std::vector<PhysicsEvent> m_events;
  std::vector<BodyRecord*> m_live;  // bodies awake in this step (kinematic ones included), from Bullet's list
  std::vector<std::pair<int, BodyRecord*>> m_moved;  // (hierarchy depth, body) written back after a step
  bool m_boxesStale = false;
  uint64_t m_stepCount = 0;
  double m_simulatedTime = 0;
};

}  // namespace engine::physics_internal
