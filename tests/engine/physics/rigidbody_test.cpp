/*
 * Checks how a body answers to forces, limits, moved transforms, changes of parent, sleep and the
 * loss of its parts. The fixture turns gravity and automatic stepping off, so a body moves only by
 * what the test gives it and time passes only in calls to Simulate. Expected positions are then
 * mostly start plus speed times step length. Tests that need gravity or frames switch them on
 * again, and the thin street test builds its own worlds, which the fixture's settings do not
 * reach.
 */
#include <string>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  // The base set-up comes first, so the clock is reset before the physics system of this world is
  // configured.
  void SetUp() override {
    PhysicsTest::SetUp();
    physics().SetAutoSimulation(false);
    physics().SetGravity(Vector3(0));
  }
  // Angular drag is cleared because its default of 0.05 would eat into the spins being measured.
  // Each body starts at the same spot, so two of them alive during a step would overlap and push
  // each other.
  Rigidbody* Floating(float mass) {
    Rigidbody* rb = Crate({0, 10, 0}, Vector3(1), mass);
    rb->SetAngularDrag(0.0f);
    return rb;
  }
};

TEST_F(RigidbodyTest, VelocityChangeIgnoresMassAndImpulseDividesByIt) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // m/s after a push of 6 along X
  };
  // The velocity modes give 6 for either mass and 6 / 3 = 2 for the impulse. Force and
  // Acceleration act over the step, so they give 6 * 0.02 / 3 = 0.04 and 6 * 0.02 = 0.12, which
  // ties the table to the step length used below.
  const Case cases[] = {{ForceMode::VelocityChange, 1, 6}, {ForceMode::VelocityChange, 3, 6},
                        {ForceMode::Impulse, 1, 6},        {ForceMode::Impulse, 3, 2},
                        {ForceMode::Force, 3, 6 * 0.02f / 3}, {ForceMode::Acceleration, 3, 6 * 0.02f}};
  for (const Case& c : cases) {
    Rigidbody* rb = Floating(c.mass);
    rb->AddForce({6, 0, 0}, c.mode);
    physics().Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode) << " mass " << c.mass;
    // Removed before the next case puts a body in the same place.
    world.DestroyImmediate(&rb->gameObject());
  }
}

TEST_F(RigidbodyTest, TorqueModesFollowTheSameRule) {
  // A 1 m cube of mass m has moment m/6 about each axis.
  Rigidbody* light = Floating(1);
  // Both cubes sit in the same spot, which does no harm only because this test never runs a step.
  Rigidbody* heavy = Floating(3);
  light->AddTorque({0, 0.5f, 0}, ForceMode::VelocityChange);
  heavy->AddTorque({0, 0.5f, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(light->angularVelocity().y, 0.5f, 1e-5f);
  EXPECT_NEAR(heavy->angularVelocity().y, 0.5f, 1e-5f);
  light->SetAngularVelocity(Vector3(0));
  heavy->SetAngularVelocity(Vector3(0));
  // The moments are 1/6 and 3/6, so the same impulse gives 0.5 * 6 = 3 rad/s and 0.5 * 2 = 1
  // rad/s. The speeds change at once, without a step.
  light->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
  heavy->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
  EXPECT_NEAR(light->angularVelocity().y, 3.0f, 1e-3f);
  EXPECT_NEAR(heavy->angularVelocity().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAfterEveryStep) {
  Rigidbody* rb = Floating(1);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 7.0f);
  rb->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
  for (int i = 0; i < 20; ++i) {
    physics().Simulate(0.02f);
    EXPECT_LE(glm::length(rb->angularVelocity()), 7.0f + 1e-4f);
    // Added after the check, so the spin is over the limit again and the next step has to cap it
    // anew.
    rb->AddTorque({30, 0, 0}, ForceMode::VelocityChange);
  }
  // The last push of the loop has not been through a step yet; this one brings it down to the
  // limit.
  physics().Simulate(0.02f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
  // A raised limit must take effect at the next step, and a push of 50 is enough to reach it.
  rb->SetMaxAngularVelocity(20.0f);
  rb->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
  physics().Simulate(0.02f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 20.0f, 1e-3f);
}

TEST_F(RigidbodyTest, SpinIsCappedBeforeItTurnsTheBody) {
  Rigidbody* rb = Floating(1);
  rb->SetAngularVelocity({0, 100, 0});
  // The cap has to be applied before the rotation is integrated: 7 * 0.1 = 0.7 rad, where the
  // uncapped speed would give 10 rad, more than a full turn.
  physics().Simulate(0.1f);
  // 7 rad/s for 0.1 s turns it about 40 degrees, not 100 rad/s worth.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), rb->rotation()), 0.7f * Mathf::Rad2Deg, 1.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsMovedTransformAndPushesOthers) {
  physics().SetGravity({0, -9.81f, 0});
  Ground();
  Rigidbody* pusher = Crate({-3, 0.5f, 0});
  pusher->SetIsKinematic(true);
  Rigidbody* crate = Crate({0, 0.5f, 0});
  // For 0.6 s gravity and the ground act on both crates, but only the dynamic one may respond.
  for (int i = 0; i < 30; ++i) physics().Simulate(0.02f);
  EXPECT_NEAR(pusher->position().x, -3.0f, 1e-5f);  // gravity and contacts do not move it
  // Moving the transform is seen at the next step.
  pusher->transform().SetPosition({-2, 0.5f, 0});
  physics().Simulate(0.02f);
  EXPECT_NEAR(pusher->position().x, -2.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-2, 5, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.rigidbody.Get(), pusher);
  // Moves through MovePosition sweep and push the crate along.
  for (int i = 1; i <= 50; ++i) {
    // Each move is 0.04 m in 0.02 s, a speed of 2 m/s, and the fiftieth ends at x = 0. The
    // pusher's front face is then at 0.5, so the crate's centre should be near 1; the check for
    // 0.9 allows some overlap.
    pusher->MovePosition({-2 + 0.04f * i, 0.5f, 0});
    physics().Simulate(0.02f);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
  EXPECT_GT(crate->position().x, 0.9f);
}

TEST_F(RigidbodyTest, DisabledBodyStopsSimulatingAndKeepsItsVelocity) {
  Rigidbody* rb = Floating(1);
  rb->SetVelocity({1, 0, 0});
  physics().Simulate(0.5f);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
  rb->SetEnabled(false);
  // These 2.5 s must not count: neither the transform moves now nor does the body catch up later.
  for (int i = 0; i < 5; ++i) physics().Simulate(0.5f);
  EXPECT_NEAR(rb->transform().position().x, 0.5f, 1e-5f);
  // Its collider stays behind as a static one.
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0.5f, 20, 0}, Vec3::Down, hit));
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_EQ(rb->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  rb->SetEnabled(true);
  // The collider belongs to the body again as soon as it is enabled, before any step.
  EXPECT_EQ(rb->GetComponent<Collider>()->attachedRigidbody(), rb);
  ExpectVec(rb->velocity(), {1, 0, 0});
  // Half a second at the kept speed of 1 m/s leads on from 0.5 to 1.0.
  physics().Simulate(0.5f);
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DeactivatedObjectLeavesAndReturnsWithItsState) {
  Rigidbody* rb = Floating(1);
  rb->SetVelocity({0, 0, 2});
  // Unlike a disabled body, which leaves a static collider behind, an inactive object takes its
  // collider out too, so the ray below finds nothing.
  rb->gameObject().SetActive(false);
  physics().Simulate(1.0f);
  EXPECT_FALSE(physics().Raycast({0, 20, 0}, Vec3::Down));
  rb->gameObject().SetActive(true);
  // Only this second counts, giving 2 m; had the inactive one counted, z would be 4.
  physics().Simulate(1.0f);
  EXPECT_NEAR(rb->position().z, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, BodyKeepsVelocityAcrossFrames) {
  // Frames move bodies only with automatic stepping on, which the fixture turned off. Fifty frames
  // make 1 s, so 3 m.
  physics().SetAutoSimulation(true);
  Rigidbody* rb = Floating(1);
  rb->SetVelocity({3, 0, 0});
  Frames(50);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-3f);
  ExpectVec(rb->velocity(), {3, 0, 0});
}

TEST_F(RigidbodyTest, TeleportingTheTransformMovesADynamicBody) {
  Rigidbody* rb = Floating(1);
  rb->SetVelocity({1, 0, 0});
  // A transform written between steps is taken as the new starting point, and the speed is kept: 5
  // + 1 * 0.5 = 5.5.
  rb->transform().SetPosition({5, 5, 5});
  physics().Simulate(0.5f);
  ExpectVec(rb->position(), {5.5f, 5, 5});
  // Setting the position on the body works the other way round and shows in the transform before
  // any step.
  rb->SetPosition({-1, 0, 0});
  EXPECT_NEAR(rb->transform().position().x, -1.0f, 1e-6f);
  physics().Simulate(0.5f);
  ExpectVec(rb->position(), {-0.5f, 0, 0});
}

TEST_F(RigidbodyTest, ReparentingMovesAColliderBetweenBodies) {
  Rigidbody* a = Floating(1);
  Rigidbody* b = Crate({10, 10, 0});
  GameObject* gun = world.CreateGameObject("Gun", &a->transform());
  gun->transform().SetLocalPosition({0, 2, 0});
  auto* gunCollider = gun->AddComponent<SphereCollider>();
  physics().Simulate(0.02f);
  EXPECT_EQ(gunCollider->attachedRigidbody(), a);
  // Without keeping the world position, the local offset of (0, 2, 0) now counts from the second
  // body, so the gun jumps to (10, 12, 0).
  gun->transform().SetParent(&b->transform(), false);
  physics().Simulate(0.02f);
  EXPECT_EQ(gunCollider->attachedRigidbody(), b);
  RaycastHit hit;
  // The gun's top is at 12.5 and the crate's at 10.5, so a ray from above meets the gun first.
  ASSERT_TRUE(physics().Raycast({10, 20, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), gunCollider);
  EXPECT_EQ(hit.rigidbody.Get(), b);
  // This time the world position is kept, so the gun stays at (10, 12, 0) with no body above it in
  // the hierarchy.
  gun->transform().SetParent(nullptr, true);
  physics().Simulate(0.02f);
  EXPECT_EQ(gunCollider->attachedRigidbody(), nullptr);
  // Moving the body 1 m away shows that the gun no longer goes with it: the crate now covers x =
  // 10.5 to 11.5, and the ray at x = 10 must find the gun.
  b->SetVelocity({1, 0, 0});
  physics().Simulate(1.0f);
  ASSERT_TRUE(physics().Raycast({10, 20, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), gunCollider);  // left behind, static
}

TEST_F(RigidbodyTest, ChildColliderAnimatedOnAKinematicBodyIsFollowed) {
  Rigidbody* body = Floating(1);
  body->SetIsKinematic(true);
  GameObject* hand = world.CreateGameObject("Hand", &body->transform());
  hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
  // The hand's world position is (3, 10, 0), and its radius of 0.2 puts the top at 10.2. Later the
  // offset (-3, 1, 0) gives a centre at y = 11 and a top at 11.2.
  hand->transform().SetLocalPosition({3, 0, 0});
  physics().Simulate(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({3, 20, 0}, Vec3::Down, hit));
  EXPECT_NEAR(hit.point.y, 10.2f, 1e-4f);
  hand->transform().SetLocalPosition({-3, 1, 0});
  physics().Simulate(0.02f);
  // Nothing may be left at the old place. The mask of 1 is layer 0 alone, the layer new objects
  // start on.
  EXPECT_FALSE(physics().Raycast({3, 20, 0}, Vec3::Down, hit, 100.0f, 1));
  ASSERT_TRUE(physics().Raycast({-3, 20, 0}, Vec3::Down, hit));
  EXPECT_NEAR(hit.point.y, 11.2f, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassComesFromTheColliders) {
  GameObject* go = world.CreateGameObject("Bottle");
  go->transform().SetPosition({0, 0, 0});
  // The collider is offset from the object's origin, so the centre of mass lies 1 m above the
  // position of the body. The two must not be mixed up.
  go->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
  auto* rb = go->AddComponent<Rigidbody>();
  physics().Simulate(0.02f);
  ExpectVec(rb->worldCenterOfMass(), {0, 1, 0});
  ExpectVec(rb->position(), {0, 0, 0});
  // A spin about the centre of mass swings the transform origin around it.
  rb->SetAngularVelocity({0, 0, Mathf::PI});
  physics().Simulate(1.0f / 7.0f);
  rb->SetMaxAngularVelocity(100.0f);
  rb->SetAngularVelocity({0, 0, Mathf::PI});
  // About half a turn in a single step. The origin swings around the centre of mass, which itself
  // must stay put, with a wider tolerance for the large rotation.
  physics().Simulate(1.0f);
  ExpectVec(rb->worldCenterOfMass(), {0, 1, 0}, 1e-3f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
  Rigidbody* near = Crate({2, 0, 0});
  Rigidbody* far = Crate({8, 0, 0});
  Rigidbody* outside = Crate({0, 0, 20});
  // With radius 10 the push fades linearly: 10 * (1 - 2 / 10) = 8 and 10 * (1 - 8 / 10) = 2.
  // Distance is taken to the body's centre, not its nearest face, and the body 20 m away gets
  // nothing.
  for (Rigidbody* rb : {near, far, outside}) rb->AddExplosionForce(10, Vector3(0), 10, 0, ForceMode::VelocityChange);
  EXPECT_NEAR(near->velocity().x, 8.0f, 1e-4f);
  EXPECT_NEAR(far->velocity().x, 2.0f, 1e-4f);
  EXPECT_EQ(outside->velocity(), Vector3(0));
  Rigidbody* lifted = Crate({0, 0, -2});
  // A radius of 0 means no fading. The upward value of 2 lowers the source to (0, -2, 0), so the
  // push points along (0, 2, -2), and each of the two axes gets 10 * 0.707 = 7.07.
  lifted->AddExplosionForce(10, Vector3(0), 0, 2, ForceMode::VelocityChange);
  EXPECT_NEAR(lifted->velocity().y, 10 * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(lifted->velocity().z, -10 * std::sqrt(0.5f), 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForces) {
  Rigidbody* rb = Floating(1);
  rb->SetIsKinematic(true);
  rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
  rb->AddTorque({5, 0, 0}, ForceMode::Impulse);
  physics().Simulate(0.5f);
  ExpectVec(rb->position(), {0, 10, 0});
  // Pushes received while kinematic must be dropped, not stored. Only the push below counts, 5 *
  // 0.5 = 2.5; a stored one would double the distance.
  rb->SetIsKinematic(false);
  rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
  physics().Simulate(0.5f);
  EXPECT_NEAR(rb->position().x, 2.5f, 1e-4f);
}

// Small and thin pieces (shards, a dropped gun, a figure's arm) thrown down at a street 10 cm thick, at speeds
// from a slow tumble to a hard throw: none ends up under it.
TEST_F(RigidbodyTest, SmallFastPiecesDoNotPassThroughAThinStreet) {
  struct Piece {
    const char* name;
    Vector3 size;
  };
  const Piece pieces[] = {
      {"shard", {0.05f, 0.045f, 0.012f}},
      {"sliver", {0.2f, 0.004f, 0.2f}},
      {"gun", {0.06f, 0.12f, 0.3f}},
      {"arm", {0.144f, 0.556f, 0.144f}},
  };
  const float speeds[] = {0.6f, 1.2f, 3.0f, 10.0f, 30.0f, 60.0f};
  for (const Piece& piece : pieces) {
    for (float speed : speeds) {
      // Names the piece and speed in any failure, as the checks are the same for each of the 24
      // combinations.
      SCOPED_TRACE(std::string(piece.name) + " at " + std::to_string(speed) + " m/s");
      // A world per combination keeps pieces from landing on earlier ones. It has its own physics
      // system, with default gravity and automatic stepping.
      World local;
      GameObject* street = local.CreateGameObject("Street");
      // Half of the 0.1 m thickness below zero, so the surface is at y = 0.
      street->transform().SetPosition({0, -0.05f, 0});
      street->AddComponent<BoxCollider>()->SetSize({20, 0.1f, 20});
      GameObject* go = local.CreateGameObject("Piece");
      go->transform().SetPosition({0, 0.6f, 0});
      go->transform().SetRotation(Quaternion::Euler(20, 35, 10));
      go->AddComponent<BoxCollider>()->SetSize(piece.size);
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(0.05f);
      // At 60 m/s a piece covers 1.2 m in one 0.02 s step, twelve times the street's thickness.
      // Looking for overlap only at the end of each step would miss the street.
      rb->SetVelocity({0.3f, -speed, 0.1f});
      rb->SetAngularVelocity({4, 1, -3});
      for (int i = 0; i < 150; ++i) local.Step(kStep);
      // After 3 s the centre must be above the surface, with 1 cm of tolerance, and clearly below
      // the start at 0.6, so a piece that hangs in the air fails too.
      EXPECT_GT(go->transform().position().y, -0.01f);
      EXPECT_LT(go->transform().position().y, 0.5f);
    }
  }
}

TEST_F(RigidbodyTest, SleepStopsTheBodyUntilWoken) {
  Rigidbody* rb = Floating(1);
  rb->SetVelocity({1, 0, 0});
  // Sleep comes after the speed is set, because the point is that a body with a speed given to it
  // does not move while asleep.
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  physics().Simulate(0.5f);
  ExpectVec(rb->position(), {0, 10, 0});
  rb->WakeUp();
  // The speed is given again after waking, so the distance does not depend on whether sleep kept
  // the old one.
  rb->SetVelocity({1, 0, 0});
  EXPECT_FALSE(rb->IsSleeping());
  physics().Simulate(0.5f);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyDown) {
  Rigidbody* rb = Floating(1);
  rb->SetDrag(1.0f);
  rb->SetVelocity({10, 0, 0});
  physics().Simulate(0.1f);
  // The speed is divided by 1 + drag * step: 10 / 1.1 = 9.09. Multiplying by 1 - 0.1 would give
  // 9.0 and fail, so this fixes the formula and not just the trend.
  EXPECT_NEAR(rb->velocity().x, 10.0f / 1.1f, 1e-3f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithAnError) {
  Rigidbody* rb = Floating(2);
  LogCapture log;
  // Each refused call logs one error and leaves the old value: mass stays 2 and drag stays at its
  // default of 0.
  rb->SetMass(0.0f);
  rb->SetMass(-1.0f);
  rb->SetDrag(-0.5f);
  EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("Rigidbody mass must be greater than zero"));
}

TEST_F(RigidbodyTest, MassChangeAppliesToLaterImpulses) {
  Rigidbody* rb = Floating(1);
  rb->SetMass(4.0f);
  // An impulse of 8 on the new mass of 4 gives 2 m/s; the mass from creation would give 8.
  rb->AddForce({8, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, BodyWithoutCollidersStillMoves) {
  GameObject* go = world.CreateGameObject("Bare");
  // With no collider there is no shape to derive mass properties from, yet gravity must act as
  // usual: -10 * 0.1 = -1 m/s.
  auto* rb = go->AddComponent<Rigidbody>();
  physics().SetGravity({0, -10, 0});
  physics().Simulate(0.1f);
  EXPECT_NEAR(rb->velocity().y, -1.0f, 1e-5f);
  EXPECT_LT(go->transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, DestroyingBodiesAndCollidersMidSimulationIsSafe) {
  physics().SetGravity({0, -9.81f, 0});
  Ground();
  std::vector<Rigidbody*> bodies;
  // Half-metre crates 1 m apart in height and shifted by 0.3 m sideways overlap in x, so they can
  // land on each other and be in contact when parts are removed.
  for (int i = 0; i < 6; ++i) bodies.push_back(Crate({i * 0.3f, 1.0f + i, 0}, Vector3(0.5f)));
  for (int i = 0; i < 20; ++i) physics().Simulate(0.02f);
  // The raw pointer in the list dangles after the next line. The reference is taken first and must
  // read as empty afterwards.
  Ref<Rigidbody> gone(bodies[1]);
  world.DestroyImmediate(&bodies[1]->gameObject());
  // Only the collider goes; the body lives on and keeps falling.
  world.DestroyImmediate(bodies[2]->GetComponent<Collider>());
  // Fetched while the body exists, because it can no longer be reached through the list once the
  // body is destroyed.
  Collider* leftBehind = bodies[3]->GetComponent<Collider>();
  world.DestroyImmediate(bodies[3]);
  for (int i = 0; i < 50; ++i) physics().Simulate(0.02f);
  EXPECT_FALSE(gone);
  EXPECT_GT(bodies[0]->position().y, 0.0f);
  // The body began at y = 3, and 1.4 s of free fall covers about 9.6 m, so -1 is passed with
  // plenty to spare even if it was held up for a while before losing its collider.
  EXPECT_LT(bodies[2]->position().y, -1.0f);  // no collider left: falls through the ground
  EXPECT_EQ(leftBehind->attachedRigidbody(), nullptr);
  // The collider outlives its body and remains in the simulation as a static one.
  EXPECT_TRUE(leftBehind->isSimulated());
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

using NestedBodyTest = RigidbodyTest;

// Two children with bodies of their own hang on a falling crate. The dynamic one must ignore its
// parent's motion, and the kinematic one must follow it.
TEST_F(NestedBodyTest, DynamicChildKeepsItsOwnMotionAndKinematicChildIsCarried) {
  physics().SetGravity({0, -9.81f, 0});
  Rigidbody* parent = Crate({0, 10, 0});
  GameObject* floater = world.CreateGameObject("Floater", &parent->transform());
  floater->transform().SetLocalPosition({3, 0, 0});
  floater->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* floaterBody = floater->AddComponent<Rigidbody>();
  // Without gravity nothing pulls this child down, so any drop it shows could only come from the
  // parent.
  floaterBody->SetUseGravity(false);
  GameObject* gun = world.CreateGameObject("Gun", &parent->transform());
  gun->transform().SetLocalPosition({-3, 0, 0});
  gun->AddComponent<SphereCollider>()->SetRadius(0.2f);
  gun->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // Half a second of fall is about 1.2 m, enough to tell a carried child from one left behind.
  for (int i = 0; i < 25; ++i) physics().Simulate(0.02f);
  float drop = 10.0f - parent->position().y;
  EXPECT_GT(drop, 1.0f);
  // The transform hierarchy alone would drag the floater down with its parent, so the world
  // position of its body has to be written back after each step.
  EXPECT_NEAR(floater->transform().position().y, 10.0f, 1e-3f);
  EXPECT_NEAR(gun->transform().position().y, parent->position().y, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-3, 20, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), gun->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, parent->position().y + 0.2f, 0.05f);  // the kinematic gun lags at most one step
}

TEST_F(NestedBodyTest, FastBodyIsFoundWhereTheLastStepLeftIt) {
  Rigidbody* ball = Ball({0, 0, 0}, 0.5f);
  ball->SetVelocity({50, 0, 0});
  // One step carries the ball 50 * 0.1 = 5 m, ten times its radius. A query using the place before
  // the step would miss it at x = 5.
  physics().Simulate(0.1f);
  ExpectVec(ball->position(), {5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({5, 10, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.rigidbody.Get(), ball);
}

}  // namespace
}  // namespace engine::physics_test
