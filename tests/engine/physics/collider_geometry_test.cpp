/*
 * Checks ray hits, world bounds, volume and inertia of box, sphere and capsule colliders. The
 * first tests work on plain geometry values: small builders make a shape, At gives it a pose, and
 * the geometry functions are called on it without a world. The fixture tests then add collider
 * components to scaled objects and check that transform scale and collider settings reach the
 * bounds and the ray queries.
 */
#include "engine/physics/collider_geometry.h"

#include "engine/core/errors.h"

#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

using namespace collider_geometry;

ColliderGeometry At(const ColliderShape& s, const Vector3& p, const Quat& q = Quaternion::Identity()) {
  ColliderGeometry g;
  g.shape = s;
  g.position = p;
  g.rotation = q;
  return g;
}

// Takes half sizes, so {1, 1, 1} is a box 2 m across.
ColliderShape Box(const Vector3& half) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = half;
  return s;
}

ColliderShape Sphere(float r) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = r;
  return s;
}

// h is the full height with both caps, and dir picks the axis: 0 for X, 1 for Y, 2 for Z. Radius
// 0.5 and height 3 give a straight part from -1 to 1 and tips at 1.5, so a ray from y = 10 travels
// 8.5.
ColliderShape Capsule(float r, float h, int dir) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = r;
  s.height = h;
  s.direction = dir;
  return s;
}

TEST(ColliderGeometryTest, RayDistancesAndNormalsPerShape) {
  struct Case {
    const char* name;
    ColliderGeometry g;
    Vector3 origin, direction;
    bool hit;
    float distance;
    Vector3 normal;
  };
  const Quat turned = Quaternion::Euler(0, 0, 90);  // a Y capsule lying along X
  // Directions are unit length, so distances are in metres. In the 45 degree case the box outline
  // is |x| + |z| = sqrt(2); at z = 0.3 the ray from x = -5 meets it at x = 0.3 - sqrt(2), a
  // distance of about 3.89.
  const Case cases[] = {
      {"box top", At(Box({1, 1, 1}), {0, 0, 0}), {0, 5, 0}, {0, -1, 0}, true, 4.0f, {0, 1, 0}},
      {"box side", At(Box({1, 2, 3}), {0, 0, 0}), {-10, 0.5f, 1}, {1, 0, 0}, true, 9.0f, {-1, 0, 0}},
      {"box rotated 45", At(Box({1, 1, 1}), {0, 0, 0}, Quaternion::Euler(0, 45, 0)), {-5, 0, 0.3f}, {1, 0, 0}, true,
       5.0f - std::sqrt(2.0f) + 0.3f, {-0.7071f, 0, 0.7071f}},
      {"box miss", At(Box({1, 1, 1}), {0, 0, 0}), {0, 5, 1.5f}, {0, -1, 0}, false, 0, {}},
      {"box behind", At(Box({1, 1, 1}), {0, 0, 0}), {0, 5, 0}, {0, 1, 0}, false, 0, {}},
      {"sphere", At(Sphere(2), {0, 0, 3}), {0, 0, -5}, {0, 0, 1}, true, 6.0f, {0, 0, -1}},
      {"sphere graze miss", At(Sphere(1), {0, 0, 0}), {1.01f, 5, 0}, {0, -1, 0}, false, 0, {}},
      {"capsule cap", At(Capsule(0.5f, 3, 1), {0, 0, 0}), {0, 10, 0}, {0, -1, 0}, true, 8.5f, {0, 1, 0}},
      {"capsule side", At(Capsule(0.5f, 3, 1), {0, 0, 0}), {5, 0.8f, 0}, {-1, 0, 0}, true, 4.5f, {1, 0, 0}},
      {"capsule x axis", At(Capsule(0.5f, 4, 0), {0, 0, 0}), {10, 0, 0}, {-1, 0, 0}, true, 8.0f, {1, 0, 0}},
      {"capsule turned", At(Capsule(0.5f, 4, 1), {0, 0, 0}, turned), {1.2f, 5, 0}, {0, -1, 0}, true, 4.5f,
       {0, 1, 0}},
      {"short capsule is a sphere", At(Capsule(1, 0.5f, 1), {0, 0, 0}), {0, 5, 0}, {0, -1, 0}, true, 4.0f,
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Neither start value matches an expected hit, so a hit that leaves its outputs unset fails
    // below.
    float d = -1;
    Vector3 n(0);
    bool hit = Raycast(c.g, c.origin, c.direction, 100.0f, d, n);
    EXPECT_EQ(hit, c.hit) << c.name;
    // The hit flag is already checked; distance and normal mean something only when both sides
    // agree on a hit.
    if (!hit || !c.hit) continue;
    EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(n.x, c.normal.x, 1e-3f) << c.name;
    EXPECT_NEAR(n.y, c.normal.y, 1e-3f) << c.name;
    EXPECT_NEAR(n.z, c.normal.z, 1e-3f) << c.name;
  }
}

TEST(ColliderGeometryTest, RaysStartingInsideDoNotHit) {
  float d;
  Vector3 n;
  EXPECT_FALSE(Raycast(At(Box({1, 1, 1}), {0, 0, 0}), {0.5f, 0, 0}, {1, 0, 0}, 10, d, n));
  EXPECT_FALSE(Raycast(At(Sphere(1), {0, 0, 0}), {0, 0.5f, 0}, {0, 1, 0}, 10, d, n));
  // y = 1.2 lies above the straight part, which ends at 1, and below the tip at 1.5, so this start
  // is inside a cap.
  EXPECT_FALSE(Raycast(At(Capsule(0.5f, 3, 1), {0, 0, 0}), {0, 1.2f, 0}, {0, 1, 0}, 10, d, n));
}

TEST(ColliderGeometryTest, BoundsCoverTheShape) {
  // A quarter yaw swaps the X and Z half sizes: {1, 2, 3} becomes {3, 2, 1}.
  Bounds b = WorldBounds(At(Box({1, 2, 3}), {1, 1, 1}, Quaternion::Euler(0, 90, 0)));
  ExpectVec(b.center, {1, 1, 1});
  ExpectVec(b.extents, {3, 2, 1});
  Bounds s = WorldBounds(At(Sphere(0.5f), {0, 2, 0}));
  ExpectVec(s.extents, {0.5f, 0.5f, 0.5f});
  Bounds c = WorldBounds(At(Capsule(0.5f, 3, 2), {0, 0, 0}));
  ExpectVec(c.extents, {0.5f, 0.5f, 1.5f});
}

TEST(ColliderGeometryTest, MassPropertiesOfSolids) {
  EXPECT_NEAR(Volume(Box({0.5f, 0.5f, 0.5f})), 1.0f, 1e-6f);
  EXPECT_NEAR(Volume(Sphere(1)), 4.18879f, 1e-4f);
  EXPECT_NEAR(Volume(Capsule(1, 2, 1)), Volume(Sphere(1)), 1e-4f);  // no cylinder part
  // A solid cube of side 1 has m * (1 + 1) / 12 about each axis, which is 1 for mass 6.
  ExpectVec(PrincipalInertia(Box({0.5f, 0.5f, 0.5f}), 6.0f), {1, 1, 1});
  // A solid sphere has 2/5 * m * r * r, which is 2 for mass 5 and radius 1.
  ExpectVec(PrincipalInertia(Sphere(1), 5.0f), {2, 2, 2});
}

class ColliderBoundsTest : public PhysicsTest {};

TEST_F(ColliderBoundsTest, ScaleAndCentreArePartOfTheBounds) {
  GameObject* go = world.CreateGameObject("Scaled");
  go->transform().SetPosition({0, 1, 0});
  go->transform().SetLocalScale({2, -3, 1});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});
  box->SetSize({1, 1, 1});
  // The local centre is scaled with its sign, 1 + 1 * -3 = -2, while extents use the size of the
  // scale, 0.5 * 3 = 1.5.
  ExpectVec(box->bounds().center, {0, -2, 0});
  ExpectVec(box->bounds().extents, {1, 1.5f, 0.5f});
  auto* sphere = go->AddComponent<SphereCollider>();
  EXPECT_NEAR(sphere->bounds().extents.x, 1.5f, 1e-5f);  // radius times the largest scale
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->SetDirection(2);
  ExpectVec(capsule->bounds().extents, {1.5f, 1.5f, 1.5f});  // height 2 * 1, radius 0.5 * 3
  EXPECT_THROW(capsule->SetDirection(3), ArgumentOutOfRangeException);
}

// No step runs between the scale changes and the rays, so a query has to pick up the current scale
// itself. The unit box reaches 0.5 * 4 = 2 when stretched and 0.5 once the scale is back to 1.
TEST_F(ColliderBoundsTest, ScaledColliderIsHitWhereItsScaledSurfaceIs) {
  GameObject* go = world.CreateGameObject("Scaled");
  go->AddComponent<BoxCollider>();
  go->transform().SetLocalScale({1, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
  go->transform().SetLocalScale({1, 1, 1});
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vec3::Down, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics_test
