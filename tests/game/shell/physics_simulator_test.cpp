/*
 * Checks that PhysicsSimulator steps physics itself in fixed slices of game time, and that
 * SimulationSpeed changes how long each slice simulates, not how many there are.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "game/shell/physics_simulator.h"

using namespace engine;
using Corvane::Core::PhysicsSimulator;

namespace {

TEST(PhysicsSimulator, GameTimeDecidesTheStepsAndSpeedTheirLength) {
  Time::Reset();
  World world;
  PhysicsSystem& physics = PhysicsSystem::Of(world);
  auto* sim = world.CreateGameObject("Sim")->AddComponent<PhysicsSimulator>();
  EXPECT_FALSE(physics.autoSimulation());
  // Static, so it outlives this test and is put back to 1 at the end.
  PhysicsSimulator::SimulationSpeed = 0.25f;
  uint64_t steps = physics.stepCount();
  double simulated = physics.simulatedTime();
  for (int frame = 0; frame < 10; ++frame) {
    world.Step(0.05f);
    uint64_t ran = physics.stepCount() - steps;
    // 0.05 s holds 2.5 steps of 0.02 s, so a frame runs two or three and the rest waits in the
    // timer.
    EXPECT_TRUE(ran == 2 || ran == 3) << "frame " << frame << " ran " << ran;
    // Each step simulates 0.02 s * 0.25 = 0.005 s.
    EXPECT_NEAR((physics.simulatedTime() - simulated) / ran, 0.005, 1e-6);
    steps = physics.stepCount();
    simulated = physics.simulatedTime();
  }
  // Ten frames of 0.05 s are 25 fixed steps; each simulated 0.005 s.
  EXPECT_NEAR(sim->timer, 0.0f, 0.02f);
  PhysicsSimulator::SimulationSpeed = 1.0f;
}

TEST(PhysicsSimulator, DoesNothingWhileAutomaticSimulationIsOn) {
  Time::Reset();
  World world;
  PhysicsSystem& physics = PhysicsSystem::Of(world);
  auto* sim = world.CreateGameObject("Sim")->AddComponent<PhysicsSimulator>();
  // Has to follow AddComponent, which switches automatic simulation off.
  physics.SetAutoSimulation(true);
  world.Step(0.05f);
  EXPECT_FLOAT_EQ(sim->timer, 0.0f);
}

}  // namespace
