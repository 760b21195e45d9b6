/*
 * Forwards each call to the PhysicsSystem of the world that is current at that moment. Nothing is
 * stored here, so changing the current world redirects the next call, and settings such as gravity
 * belong to that world's system rather than to the program.
 */
#pragma once
// Static access to the physics of the current world (World::Current()), for game code. Calls without a
// current world raise an invalid-operation error.
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/render/ray.h"

namespace engine {

struct Physics {
  // Taken from PhysicsLayers so that the default arguments below cannot drift from the values used
  // there.
  static constexpr uint32_t DefaultRaycastLayers = PhysicsLayers::DefaultRaycastLayers;
  static constexpr uint32_t AllLayers = PhysicsLayers::AllLayers;

  // Looked up again for each call; a reference kept by the caller goes on naming the old world's
  // system after the current world changes.
  static PhysicsSystem& Current();

  static bool autoSimulation() { return Current().autoSimulation(); }
  static void SetAutoSimulation(bool value) { Current().SetAutoSimulation(value); }
  static Vector3 gravity() { return Current().gravity(); }
  static void SetGravity(const Vector3& value) { Current().SetGravity(value); }
  static bool queriesHitTriggers() { return Current().queriesHitTriggers(); }
  static void SetQueriesHitTriggers(bool value) { Current().SetQueriesHitTriggers(value); }
  static void Simulate(float step) { Current().Simulate(step); }

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  }
  // For a plain yes or no: the same query without a hit record to fill.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers);
  }
  // Passes the ray's origin and direction on as they are, so it behaves like the overload that
  // takes them separately.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Current().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Mathf::Infinity,
                                            uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  }
};

}  // namespace engine
