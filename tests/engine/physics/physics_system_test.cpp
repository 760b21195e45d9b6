/*
 * Checks how simulated time advances and what gravity does to a body meanwhile. Time passes either
 * through Frames, where the world steps physics by itself, or through Simulate with automatic
 * stepping off, one step per call. Step counts, simulated time and a ball's speed are then
 * compared with what a gravity of 9.81 gives.
 */
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

using SimulationTest = PhysicsTest;

TEST_F(SimulationTest, DroppedBallFallsAsGravitySays) {
  Rigidbody* ball = Ball({0, 10, 0});
  Frames(50);  // one simulated second
  EXPECT_EQ(physics().stepCount(), 50u);
  // Fifty steps of 0.02 s make t = 1 s, so the exact drop is 4.905 m. Updating the speed before
  // the position gives about 5.003 m, well inside the allowed 0.196 m.
  float expectedDrop = 0.5f * 9.81f * 1.0f * 1.0f;
  // Stepped integration lands within a step's worth of velocity of the exact fall.
  EXPECT_NEAR(10.0f - ball->position().y, expectedDrop, 9.81f * kStep);
  EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, ball->position().y, 1e-5f);
  EXPECT_NEAR(ball->position().x, 0.0f, 1e-6f);
}

TEST_F(SimulationTest, BallComesToRestOnTheGround) {
  Ground();
  Rigidbody* ball = Ball({0, 3, 0});
  Frames(150);
  // A ball of radius 0.5 on a ground at y = 0 rests with its centre at 0.5; the tolerance leaves
  // room for slight overlap at the contact.
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.05f);
}

TEST_F(SimulationTest, WithAutomaticSimulationOffFramesDoNotStep) {
  physics().SetAutoSimulation(false);
  Rigidbody* ball = Ball({0, 10, 0});
  Frames(10);
  EXPECT_EQ(physics().stepCount(), 0u);
  EXPECT_FLOAT_EQ(ball->position().y, 10.0f);
  EXPECT_EQ(ball->velocity(), Vector3(0));

  physics().Simulate(kStep);
  physics().Simulate(kStep);
  physics().Simulate(kStep);
  EXPECT_EQ(physics().stepCount(), 3u);
  EXPECT_NEAR(physics().simulatedTime(), 3 * kStep, 1e-9);
  // Three steps of 0.02 s give 0.06 s, a speed of about -0.589 m/s.
  EXPECT_NEAR(ball->velocity().y, -9.81f * 3 * kStep, 1e-4f);
  // Frames run after manual steps must not add steps either.
  Frames(5);
  EXPECT_EQ(physics().stepCount(), 3u);
}

TEST_F(SimulationTest, SimulateRunsExactlyOneStepOfTheGivenLength) {
  physics().SetAutoSimulation(false);
  Rigidbody* ball = Ball({0, 10, 0});
  for (float step : {0.005f, 0.02f, 0.1f}) {
    // Clearing the speed makes the value below the work of this one step, for example -0.981 m/s
    // for 0.1 s. Splitting the time into fixed steps would show in the count.
    ball->SetVelocity(Vector3(0));
    uint64_t before = physics().stepCount();
    physics().Simulate(step);
    EXPECT_EQ(physics().stepCount(), before + 1) << step;
    EXPECT_NEAR(ball->velocity().y, -9.81f * step, 1e-4f) << step;
  }
}

TEST_F(SimulationTest, BadStepsAreRefusedAndZeroDoesNothing) {
  physics().SetAutoSimulation(false);
  Rigidbody* ball = Ball({0, 10, 0});
  LogCapture log;
  // Zero is accepted silently, while the negative and the NaN step log one error each, hence two
  // lines below.
  physics().Simulate(0.0f);
  EXPECT_TRUE(log.Lines().empty());
  physics().Simulate(-0.02f);
  physics().Simulate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(physics().stepCount(), 0u);
  EXPECT_EQ(ball->velocity(), Vector3(0));
  // Must stop the test on failure, as the next line indexes the first entry.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Error);
  EXPECT_TRUE(log.Contains("positive number of seconds"));
}

TEST_F(SimulationTest, FacadeDrivesTheCurrentWorld) {
  // The static facade takes no world argument, so this world has to be made current before any
  // call to it.
  world.MakeCurrent();
  Rigidbody* ball = Ball({0, 10, 0});
  Physics::SetAutoSimulation(false);
  EXPECT_FALSE(physics().autoSimulation());
  Physics::Simulate(kStep);
  EXPECT_EQ(physics().stepCount(), 1u);
  EXPECT_LT(ball->velocity().y, 0.0f);
  RaycastHit hit;
  // The direction is two units long, so this also covers a ray whose direction was not given at
  // unit length.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 20, 0}, {0, -2, 0}), hit));
  EXPECT_EQ(hit.rigidbody.Get(), ball);
  Physics::SetGravity({0, 0, 0});
  ball->SetVelocity(Vector3(0));
  Physics::Simulate(kStep);
  EXPECT_EQ(ball->velocity(), Vector3(0));
}

TEST_F(SimulationTest, GravityOffBodyFloats) {
  Rigidbody* ball = Ball({0, 10, 0});
  ball->SetUseGravity(false);
  Frames(20);
  EXPECT_FLOAT_EQ(ball->position().y, 10.0f);
  ball->SetUseGravity(true);
  Frames(1);
  EXPECT_LT(ball->velocity().y, 0.0f);
}

// Manual stepping the way the game's slow motion does it: the fixed step scaled by a speed factor.
TEST_F(SimulationTest, ScaledManualStepsAdvanceScaledTime) {
  physics().SetAutoSimulation(false);
  Rigidbody* ball = Ball({0, 10, 0});
  // Forty steps of 0.005 s add up to 0.2 s, which gives the ball a speed of -1.962 m/s.
  for (int i = 0; i < 40; ++i) physics().Simulate(kStep * 0.25f);
  EXPECT_NEAR(physics().simulatedTime(), 0.2, 1e-6);
  EXPECT_NEAR(ball->velocity().y, -9.81f * 0.2f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics_test
