#pragma once
// The physics of one World: a rigid-body simulation of the world's Rigidbody and Collider components.
// With automatic simulation on (the default) every fixed step of the frame simulates one step of that
// length; with it off only Simulate() advances the simulation. After every simulated step the trigger
// and collision events of that step are delivered.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

namespace physics_internal {
class PhysicsScene;
}

// Layer masks are bit sets of GameObject::layer() values.
namespace PhysicsLayers {
inline constexpr int IgnoreRaycast = 2;
inline constexpr uint32_t AllLayers = ~0u;
inline constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycast);
}  // namespace PhysicsLayers

class PhysicsSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Physics; }
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world's physics, added on first use.
  static PhysicsSystem& Of(World& world);

  Vector3 gravity() const;  // m/s^2, (0, -9.81, 0) at start
  void SetGravity(const Vector3& value);
  bool autoSimulation() const { return m_autoSimulation; }
  void SetAutoSimulation(bool value) { m_autoSimulation = value; }
  bool queriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool value) { m_queriesHitTriggers = value; }

  // Exactly one step of `step` seconds, then its events. A step of zero does nothing; a negative or
  // non-finite one, or a call made from inside a step's events, is refused with an error line.
  void Simulate(float step);

  // Closest hit along the ray within maxDistance on the layers of layerMask. A ray that starts inside a
  // collider does not report that collider. `direction` need not be normalised.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = Mathf::Infinity, uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
               uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance = Mathf::Infinity,
                                     uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A collision group (see Rigidbody::SetCollisionGroup) not handed out before by this world's physics.
  uint32_t NewCollisionGroup();

  uint64_t stepCount() const;       // steps simulated so far
  double simulatedTime() const;     // seconds simulated so far

  void OnFixedStep(World& world, float step) override;
  void OnComponentDestroyed(World& world, Component& component) override;

  physics_internal::PhysicsScene& scene() { return *m_scene; }

 private:
  bool HitTriggers(QueryTriggerInteraction q) const;

  std::unique_ptr<physics_internal::PhysicsScene> m_scene;
  bool m_autoSimulation = true;
  bool m_queriesHitTriggers = true;
  bool m_simulating = false;
  uint32_t m_lastCollisionGroup = 0;
};

}  // namespace engine
