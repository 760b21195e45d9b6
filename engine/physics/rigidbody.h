#pragma once
// A simulated body. The colliders on its object and below it (up to the next body) make its shape and
// share its mass by volume. A dynamic body drives its transform after every step; a kinematic one follows
// its transform (moves of the transform are seen and pushed into the simulation) and pushes dynamic
// bodies out of the way. Disabling the component or deactivating the object takes the body out of the
// simulation; its colliders stay in as static ones until they too are disabled. Velocities are kept
// while the body is out and restored when it comes back.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsSystem;
namespace physics_internal {
struct BodyRecord;
class PhysicsScene;
}  // namespace physics_internal

enum class ForceMode {
  Force,           // N, continuous: applied over the next step, scaled by the step and divided by the mass
  Acceleration,    // m/s^2, continuous, mass ignored
  Impulse,         // N*s, at once, divided by the mass
  VelocityChange,  // m/s, at once, mass ignored
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  Vector3 velocity() const;                     // m/s, of the centre of mass
  void SetVelocity(const Vector3& value);
  Vector3 angularVelocity() const;              // rad/s, world axes
  void SetAngularVelocity(const Vector3& value);

  bool isKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool value);
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool value);
  float mass() const { return m_mass; }         // kg; values at or below zero are refused with an error line
  void SetMass(float value);
  float drag() const { return m_drag; }         // 1/s: each step scales velocity by 1 / (1 + drag * step)
  void SetDrag(float value);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float value);
  float maxAngularVelocity() const { return m_maxAngularVelocity; }  // rad/s; the spin is capped each step
  void SetMaxAngularVelocity(float value);
  // Bodies of one collision group (any value but 0) pass through each other and report no contacts with
  // each other, nor do triggers riding them: the parts of one figure. Each still meets everything else.
  // 0, the default, is no group. PhysicsSystem::NewCollisionGroup hands out values no one else uses.
  uint32_t collisionGroup() const { return m_collisionGroup; }
  void SetCollisionGroup(uint32_t value);

  // Pose of the body's transform origin. Setting teleports the body (and its transform) at once.
  Vector3 position() const;
  void SetPosition(const Vector3& value);
  Quat rotation() const;
  void SetRotation(const Quat& value);
  // Moves applied at the next step: a kinematic body travels there (pushing what is in the way), a
  // dynamic one is placed there.
  void MovePosition(const Vector3& value);
  void MoveRotation(const Quat& value);
  Vector3 worldCenterOfMass() const;

  // No effect on a kinematic body or one outside the simulation. Forces and torques wake the body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // Pushes away from `explosionPosition` (moved down by `upwardsModifier`, which lifts the push), falling
  // off linearly to nothing at `explosionRadius` (0: no fall-off); no effect beyond the radius.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();  // stops the body until something touches or pushes it
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::PhysicsScene;
  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  float m_maxAngularVelocity = 7.0f;
  bool m_isKinematic = false;
  bool m_useGravity = true;
  uint32_t m_collisionGroup = 0;
  Vector3 m_velocity{0};         // kept while out of the simulation
  Vector3 m_angularVelocity{0};
  PhysicsSystem* m_system = nullptr;
  physics_internal::BodyRecord* m_record = nullptr;  // owned by the scene while simulated
};

}  // namespace engine
