/*
 * Takes over stepping from the engine when enabled, then turns accumulated frame time into whole
 * fixed steps.
 */
#include "game/shell/physics_simulator.h"

#include "engine/content/type_registry.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace Corvane::Core {

void PhysicsSimulator::OnEnable() { engine::Physics::SetAutoSimulation(false); }

void PhysicsSimulator::Update() {
  if (engine::Physics::autoSimulation()) return;
  timer += engine::Time::DeltaTime();
  const float step = engine::Time::FixedDeltaTime();
  // The remainder carries over: with a 0.02 s step, a timer of 0.05 runs two steps and keeps 0.01.
  while (timer >= step) {
    timer -= step;
    engine::Physics::Simulate(step * SimulationSpeed);
  }
}

}  // namespace Corvane::Core

ENGINE_REGISTER_COMPONENT(Corvane::Core::PhysicsSimulator, "PhysicsSimulator",
                          [](engine::TypeBuilder<Corvane::Core::PhysicsSimulator>&) {});
