/*
 * Finds the current world's PhysicsSystem, and throws when no world is current.
 */
#include "engine/physics/physics.h"

#include "engine/core/errors.h"

namespace engine {

PhysicsSystem& Physics::Current() {
  World* world = World::Current();
  if (!world) throw InvalidOperationException("Physics needs a current world, and there is none.");
  return PhysicsSystem::Of(*world);
}

}  // namespace engine
