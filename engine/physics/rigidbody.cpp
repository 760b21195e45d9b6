/*
 * Keeps each setting in two places: the component's own field, which holds it at all times, and
 * the Bullet body behind m_record, which is there only while the body is simulated. Setters write
 * the field first and then call the scene, because the scene reads the fields back when it
 * configures the Bullet body. Velocity and pose are read from the simulation when there is a
 * record, otherwise from the field or the transform. Force methods run the scene's Prepare on the
 * record, change the Bullet body and then wake it.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_content.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {

// NaN and infinity are refused along with out-of-range values. Zero passes for drag but not for
// mass, since Bullet treats a body of mass zero as immovable.
bool ValidSetting(float value, const char* what, bool positive) {
  if (std::isfinite(value) && (positive ? value > 0.0f : value >= 0.0f)) return true;
  Log::Error(std::string("Rigidbody ") + what + " must be " + (positive ? "greater than zero" : "zero or more") +
             ", got " + std::to_string(value) + "; the value is ignored.");
  return false;
}

}  // namespace

// The record points back at this component, so it must not outlive it.
Rigidbody::~Rigidbody() {
  if (m_record && m_system) m_system->scene().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  m_system = &PhysicsSystem::Of(world());
  m_system->scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (m_system) m_system->scene().RemoveBody(*this);
}

// The solver changes the velocity each step, so m_velocity is not the current value while a record
// exists.
Vector3 Rigidbody::velocity() const { return m_record ? FromBt(m_record->body->getLinearVelocity()) : m_velocity; }

void Rigidbody::SetVelocity(const Vector3& value) {
  m_velocity = value;
  if (!m_record) return;
  m_record->body->setLinearVelocity(ToBt(value));
  // Bullet does not wake a sleeping body when its velocity is set, so a new speed would have no
  // effect; a zero velocity leaves a sleeper asleep.
  if (value != Vector3(0)) m_record->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return m_record ? FromBt(m_record->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  m_angularVelocity = value;
  if (!m_record) return;
  m_record->body->setAngularVelocity(ToBt(value));
  if (value != Vector3(0)) m_record->body->activate(true);
}

// The early return spares an unchanged value the removal from the world and re-adding that
// BodySettingsChanged performs.
void Rigidbody::SetIsKinematic(bool value) {
  if (m_isKinematic == value) return;
  m_isKinematic = value;
  if (!m_record) return;
  if (value) {
    m_record->body->setLinearVelocity(btVector3(0, 0, 0));
    m_record->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  m_system->scene().BodySettingsChanged(*m_record);
}

void Rigidbody::SetUseGravity(bool value) {
  if (m_useGravity == value) return;
  m_useGravity = value;
  if (m_record) m_system->scene().BodySettingsChanged(*m_record);
}

// Needs no rebuild: the inertia is stored per kilogram and scaled by the mass, so going from 1 kg
// to 2 kg doubles the moments as well.
void Rigidbody::SetMass(float value) {
  if (!ValidSetting(value, "mass", true)) return;
  m_mass = value;
  if (m_record) m_system->scene().BodySettingsChanged(*m_record);
}

void Rigidbody::SetCollisionGroup(uint32_t value) {
  if (m_collisionGroup == value) return;
  m_collisionGroup = value;
  if (m_record) m_system->scene().BodyGroupChanged(*m_record);
}

// Only stored, as Bullet's own damping is held at zero and no body setting depends on this value.
void Rigidbody::SetDrag(float value) {
  if (ValidSetting(value, "drag", false)) m_drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
  if (ValidSetting(value, "angular drag", false)) m_angularDrag = value;
}

void Rigidbody::SetMaxAngularVelocity(float value) {
  if (ValidSetting(value, "maximum angular velocity", false)) m_maxAngularVelocity = value;
}

// Bullet's frame sits at the centre of mass, so the pose is taken through OriginFrame. Until the
// record is built, or while it waits for a rebuild, the transform is the source.
Vector3 Rigidbody::position() const {
  if (m_record && m_record->built && !m_record->needsRebuild)
    return FromBt(m_system->scene().OriginFrame(*m_record).getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (m_record && m_record->built && !m_record->needsRebuild)
    return FromBt(m_system->scene().OriginFrame(*m_record).getRotation());
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& value) {
  // Read before the transform is written, so the teleport keeps the orientation the body has now.
  Quat r = rotation();
  transform().SetPosition(value);
  if (m_record) m_system->scene().TeleportBody(*m_record, value, r);
}

void Rigidbody::SetRotation(const Quat& value) {
  Vector3 p = position();
  transform().SetRotation(value);
  if (m_record) m_system->scene().TeleportBody(*m_record, p, glm::normalize(value));
}

void Rigidbody::MovePosition(const Vector3& value) {
  if (!m_record) {
    transform().SetPosition(value);
    return;
  }
  // The flag marks a pending target, since any vector, zero included, is a valid one. A second
  // call before the step replaces the first.
  m_record->hasMovePosition = true;
  m_record->movePosition = value;
}

void Rigidbody::MoveRotation(const Quat& value) {
  if (!m_record) {
    transform().SetRotation(value);
    return;
  }
  m_record->hasMoveRotation = true;
  m_record->moveRotation = glm::normalize(value);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Comes before the flags are tested, so they are seen as Prepare leaves them; a record still not
  // built falls back to the transform's origin.
  if (m_record) m_system->scene().Prepare(*m_record);
  if (m_record && m_record->built && !m_record->needsRebuild) return FromBt(m_record->body->getCenterOfMassPosition());
  return transform().position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!m_record || m_isKinematic) return;
  m_system->scene().Prepare(*m_record);
  btRigidBody& body = *m_record->body;
  btVector3 f = ToBt(force);
  // With a mass of 2 and a force of 10, Acceleration applies 20 N, which Bullet divides back to 10
  // m/s^2; Impulse adds 5 m/s at once and VelocityChange adds 10 m/s. The first two only
  // accumulate until the step.
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!m_record || m_isKinematic) return;
  m_system->scene().Prepare(*m_record);
  btRigidBody& body = *m_record->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    // Multiplying by the world inertia cancels the inverse inertia Bullet applies later. The lower
    // bound RebuildBody puts on the moments keeps the tensor invertible.
    case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!m_record || m_isKinematic) return;
  m_system->scene().Prepare(*m_record);
  btRigidBody& body = *m_record->body;
  // Bullet expects the lever arm from the centre of mass, not a world point.
  btVector3 rel = ToBt(position) - body.getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body.applyForce(f, rel); break;
    case ForceMode::Acceleration: body.applyForce(f * m_mass, rel); break;
    case ForceMode::Impulse: body.applyImpulse(f, rel); break;
    // An impulse rather than a direct velocity write, so the offset also spins the body; the
    // factor of mass makes the centre's speed change by exactly f.
    case ForceMode::VelocityChange: body.applyImpulse(f * m_mass, rel); break;
  }
  body.activate(true);
}

// For a centre at (3, 0, 0), a blast of 100 at the origin, radius 10 and modifier 4, the fall-off
// is 1 - 3/10 = 0.7, measured from the real point. The direction runs from (0, -4, 0) and is (0.6,
// 0.8, 0), giving a push of (42, 56, 0).
void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!m_record || m_isKinematic) return;
  Vector3 center = worldCenterOfMass();
  float distance = glm::length(center - explosionPosition);
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
  Vector3 dir = Vec3::Normalized(center - from);
  // A centre exactly on the lowered point gives no direction, and without this the strongest blast
  // would push nothing.
  if (dir == Vector3(0)) dir = Vec3::Up;
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (!m_record || m_isKinematic) return;
  btRigidBody& body = *m_record->body;
  // Cleared first, or the body would resume its old motion on waking.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (m_record) m_record->body->activate(true);
}

// False for a kinematic body, which is kept permanently active, and for one outside the
// simulation.
bool Rigidbody::IsSleeping() const { return m_record && !m_isKinematic && !m_record->body->isActive(); }

}  // namespace engine

// Loaded values pass through the public setters, so they get the same checks and reach a body that
// is already simulated.
ENGINE_REGISTER_COMPONENT(engine::Rigidbody, "Rigidbody", [](engine::TypeBuilder<engine::Rigidbody>& t) {
  using engine::Rigidbody;
  using engine::Vector3;
  namespace pc = engine::physics_content;
  auto setMass = [](Rigidbody& r, float v) { r.SetMass(v); };
  auto setDrag = [](Rigidbody& r, float v) { r.SetDrag(v); };
  auto setAngularDrag = [](Rigidbody& r, float v) { r.SetAngularDrag(v); };
  auto setMaxSpin = [](Rigidbody& r, float v) { r.SetMaxAngularVelocity(v); };
  t.Setter<decltype(setMass), float>("mass", setMass, pc::Positive())
      .Setter<decltype(setDrag), float>("drag", setDrag, pc::NonNegative())
      .Setter<decltype(setAngularDrag), float>("angularDrag", setAngularDrag, pc::NonNegative())
      .Setter<decltype(setMaxSpin), float>("maxAngularVelocity", setMaxSpin, pc::NonNegative())
      .Setter("useGravity", [](Rigidbody& r, bool v) { r.SetUseGravity(v); })
      .Setter("isKinematic", [](Rigidbody& r, bool v) { r.SetIsKinematic(v); })
      .Setter("velocity", [](Rigidbody& r, Vector3 v) { r.SetVelocity(v); })
      .Setter("angularVelocity", [](Rigidbody& r, Vector3 v) { r.SetAngularVelocity(v); });
});
