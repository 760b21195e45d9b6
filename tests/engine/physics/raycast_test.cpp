/*
 * Checks which colliders a ray reports, depending on layers, distance, triggers and the state of
 * the objects. Many of the tests stand pillars of different heights on one vertical line and shoot
 * straight down, so the height of the hit tells which object was found. Changes to a transform, a
 * layer or an enabled flag are queried with no simulation step in between, so they have to show at
 * once.
 */
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Bit n of a mask stands for layer n: 512 + 1024 = 1536.
constexpr uint32_t kGroundAndEnvironment = 1536;  // layers 9 and 10

class RaycastTest : public PhysicsTest {
 protected:
  // A 1 m box standing on x = `x` whose top is at `top`, on `layer`.
  GameObject* Pillar(float x, float top, int layer) {
    GameObject* go = world.CreateGameObject("Pillar");
    go->SetLayer(layer);
    // The collider below keeps its default size, so the half metre here relies on that being 1 m.
    // With top = 2 the centre is at 1.5 and the box reaches from 1 to 2.
    go->transform().SetPosition({x, top - 0.5f, 0});
    go->AddComponent<BoxCollider>();
    return go;
  }
};

TEST_F(RaycastTest, MaskOfGroundAndEnvironmentHitsOnlyThoseLayers) {
  struct Case {
    int layer;
    bool hit;
  };
  // Layers 8 and 11 lie right beside the mask's two bits and would expose a shift that is off by
  // one; 0 and 31 are the ends of a 32-bit mask.
  const Case cases[] = {{9, true}, {10, true}, {0, false}, {8, false}, {11, false}, {31, false}};
  // Pillars 1 m wide and 3 m apart leave each ray only its own pillar to meet.
  for (size_t i = 0; i < std::size(cases); ++i) Pillar(3.0f * i, 1.0f, cases[i].layer);
  for (size_t i = 0; i < std::size(cases); ++i) {
    RaycastHit hit;
    bool got = physics().Raycast({3.0f * i, 100, 0}, Vec3::Down, hit, 10000.0f, kGroundAndEnvironment);
    EXPECT_EQ(got, cases[i].hit) << "layer " << cases[i].layer;
    if (got) {
      EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
      // From y = 100 down to a top at 1 is 99 m.
      EXPECT_NEAR(hit.distance, 99.0f, 1e-3f);
      ExpectVec(hit.normal, Vec3::Up);
      EXPECT_EQ(hit.collider->gameObject().layer(), cases[i].layer);
      // A pillar has a collider but no body, so the hit carries none.
      EXPECT_FALSE(hit.rigidbody);
    }
  }
}

TEST_F(RaycastTest, RayPassesThroughOtherLayersToTheGroundBelow) {
  Ground(9);
  Pillar(0, 2.0f, 0);   // in the way, on the default layer
  Pillar(0, 4.0f, 12);  // in the way, another layer
  RaycastHit hit;
  // On the way down the ray meets tops at 4, 2 and 0. Only the last is on a layer in the mask, so
  // the two pillars must not block it.
  ASSERT_TRUE(physics().Raycast({0, 102, 0}, Vec3::Down, hit, 10000.0f, kGroundAndEnvironment));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  // With every layer the first pillar stops it.
  ASSERT_TRUE(physics().Raycast({0, 102, 0}, Vec3::Down, hit, 10000.0f, PhysicsLayers::AllLayers));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
}

TEST_F(RaycastTest, MaximumDistanceLimitsTheRay) {
  Ground(9);
  RaycastHit hit;
  // The ground lies exactly 10 m below the start, so 9.9 falls short and 10.1 reaches it.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, hit, 9.9f, kGroundAndEnvironment));
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit, 10.1f, kGroundAndEnvironment));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));  // endless ray, default layers
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Up, hit));
  // A ray without length and, below, one without direction are plain misses.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, hit, 0.0f));
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vector3(0), hit));
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotReportIt) {
  Ground(9);
  RaycastHit hit;
  // The ground fills y = -1 to 0, so this ray starts inside it and leaves through the underside.
  // The face it leaves by is not reported.
  EXPECT_FALSE(physics().Raycast({0, -0.2f, 0}, Vec3::Down, hit, 100.0f));
  // Coming from below, the ray enters at the underside, y = -1, whose normal faces back towards
  // the start.
  EXPECT_TRUE(physics().Raycast({0, -5.0f, 0}, Vec3::Up, hit, 100.0f));
  EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
  ExpectVec(hit.normal, Vec3::Down);
}

TEST_F(RaycastTest, RaycastAllReportsEveryHitNearestFirst) {
  Ground(9);
  Pillar(0, 2.0f, 10);
  Pillar(0, 5.0f, 0);
  // The pillar with its top at 5 is on layer 0, outside the mask, so it drops out here and is
  // counted only by the unmasked call at the end.
  auto hits = physics().RaycastAll({0, 50, 0}, Vec3::Down, 1000.0f, kGroundAndEnvironment);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[0].point.y, 2.0f, 1e-4f);
  EXPECT_NEAR(hits[1].point.y, 0.0f, 1e-4f);
  EXPECT_EQ(physics().RaycastAll({0, 50, 0}, Vec3::Down).size(), 3u);
}

TEST_F(RaycastTest, HitsReportTheBodyAndFollowItAfterSteps) {
  Ground(9);
  Rigidbody* ball = Ball({0, 3, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.rigidbody.Get(), ball);
  // Centre at 3 plus radius 0.5. No step has run yet, so a new body must be found before it is
  // first simulated.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
  Frames(100);
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), ball->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, ball->position().y + 0.5f, 1e-3f);
}

TEST_F(RaycastTest, MovedStaticColliderIsFoundAtItsNewPlace) {
  GameObject* pillar = Pillar(0, 1.0f, 9);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  // The new centre at 2.5 puts the top at 3. The old place must be empty and the new one filled
  // for the very next query.
  pillar->transform().SetPosition({5, 2.5f, 0});
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  ASSERT_TRUE(physics().Raycast({5, 10, 0}, Vec3::Down, hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

TEST_F(RaycastTest, TriggersAreHitUnlessQueriesSkipThem) {
  GameObject* zone = Pillar(0, 1.0f, 0);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  RaycastHit hit;
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  // The argument of a call wins over the system's setting in both directions: here it skips a
  // trigger that would be hit, and further down it hits one that the setting skips.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
  physics().SetQueriesHitTriggers(false);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit, 100.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Collide));
}

TEST_F(RaycastTest, IgnoreRaycastLayerIsOutsideTheDefaultMask) {
  // The default mask leaves this layer out, so only a mask that names it, such as the one for all
  // layers, finds the pillar.
  Pillar(0, 1.0f, PhysicsLayers::IgnoreRaycast);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down));
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, 100.0f, PhysicsLayers::AllLayers));
}

TEST_F(RaycastTest, LayerChangesApplyToTheNextQuery) {
  GameObject* pillar = Pillar(0, 1.0f, 0);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, 100.0f, kGroundAndEnvironment));
  pillar->SetLayer(10);
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, 100.0f, kGroundAndEnvironment));
}

TEST_F(RaycastTest, DisabledCollidersAreNotHit) {
  GameObject* pillar = Pillar(0, 1.0f, 9);
  pillar->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down));
  // Enabling the collider again must bring it back at once, and deactivating the whole object
  // hides it as well.
  pillar->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down));
  pillar->SetActive(false);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down));
}

TEST_F(RaycastTest, CompoundBodyReportsTheChildColliderThatWasHit) {
  Rigidbody* body = Crate({0, 5, 0});
  body->SetUseGravity(false);
  // The arm has a collider but no body, so it becomes part of the crate's body. A hit on it names
  // the arm as the collider and the crate as the body.
  GameObject* arm = world.CreateGameObject("Arm", &body->transform());
  arm->SetLayer(10);
  arm->transform().SetLocalPosition({3, 0, 0});
  auto* armCollider = arm->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({3, 10, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), armCollider);
  EXPECT_EQ(hit.rigidbody.Get(), body);
  EXPECT_EQ(armCollider->attachedRigidbody(), body);
  // The arm's sphere has its default radius of 0.5 around y = 5.
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_EQ(hit.collider.Get(), body->GetComponent<Collider>());
  // The crate's body owns a collider on layer 10, yet this ray misses: the mask is matched against
  // the layer of the collider's own object, not of the body's other parts.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down, 100.0f, 1u << 10));
}

TEST_F(RaycastTest, HitReadsNullOnceTheColliderIsDestroyed) {
  GameObject* pillar = Pillar(0, 1.0f, 9);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  // The earlier hit is read again without a new query, so its collider handle has to notice the
  // destruction by itself.
  world.DestroyImmediate(pillar);
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vec3::Down));
}

}  // namespace
}  // namespace engine::physics_test
