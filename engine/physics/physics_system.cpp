/*
 * Guards and forwards the calls a World makes to its physics scene, which does the simulating and
 * ray casting. A fixed step reaches Simulate when automatic simulation is on, and Simulate checks
 * the step length and refuses nested calls before it runs the scene. The three public ray casts
 * share one scene function and differ in which outputs they pass. The trigger setting is resolved
 * here, so the scene receives a plain yes or no.
 */
#include "engine/physics/physics_system.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_scene.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : m_scene(std::make_unique<physics_internal::PhysicsScene>()) {}
// Defined here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) {
  if (auto* system = world.GetSystem<PhysicsSystem>()) return *system;
  return *world.AddSystem<PhysicsSystem>();
}

Vector3 PhysicsSystem::gravity() const { return m_scene->gravity(); }
void PhysicsSystem::SetGravity(const Vector3& value) { m_scene->SetGravity(value); }

uint32_t PhysicsSystem::NewCollisionGroup() {
  if (++m_lastCollisionGroup == 0) ++m_lastCollisionGroup;  // after four billion, 0 (no group) is passed over
  return m_lastCollisionGroup;
}

void PhysicsSystem::Simulate(float step) {
  // Zero is tested first so that it returns without an error line; the negated test below also
  // catches NaN.
  if (step == 0.0f) return;
  if (!(step > 0.0f) || !std::isfinite(step)) {
    Log::Error("Physics simulation step must be a positive number of seconds, got " + std::to_string(step) + ".");
    return;
  }
  if (m_simulating) {
    Log::Error("Physics simulation was asked to step from inside a step's events; the call is ignored.");
    return;
  }
  m_simulating = true;
  try {
    m_scene->Step(step);
  } catch (...) {
    // Without this reset an exception out of the step would leave the flag set, and every later
    // call would be refused as nested.
    m_simulating = false;
    throw;
  }
  m_simulating = false;
}

void PhysicsSystem::OnFixedStep(World&, float step) {
  if (m_autoSimulation) Simulate(step);
}

void PhysicsSystem::OnComponentDestroyed(World&, Component& component) { m_scene->RemoveDestroyed(component); }

// Collide gives true and Ignore false, whatever the world's own setting; only UseGlobal reads it.
bool PhysicsSystem::HitTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::UseGlobal ? m_queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// On a miss `hit` keeps whatever the caller had in it, so test the return value first.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  return m_scene->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit, nullptr);
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
  return m_scene->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr, nullptr);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                  uint32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  m_scene->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr, &hits);
  return hits;
}

uint64_t PhysicsSystem::stepCount() const { return m_scene->stepCount(); }
double PhysicsSystem::simulatedTime() const { return m_scene->simulatedTime(); }

}  // namespace engine
