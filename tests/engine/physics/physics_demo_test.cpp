// The demo template of bodies dropped on a ground: it loads, and everything comes to rest on it.
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class PhysicsDemoTest : public PhysicsTest {};

TEST_F(PhysicsDemoTest, BodiesDroppedOnTheGroundSettleOnIt) {
  Content content = Content::Open(Content::DefaultRoot());
  // Only errors from the demo's own file count here; trouble in other content does not fail this
  // test.
  for (const ContentError& e : content.errors()) EXPECT_NE(e.file, "demo/physics_drop.json") << e.ToString();
  auto tmpl = content.database()->FindTemplate("demo/physics_drop");
  ASSERT_TRUE(tmpl && tmpl->loaded());
  GameObject* root = tmpl->Instantiate(world);
  ASSERT_NE(root, nullptr);
  auto bodies = root->GetComponentsInChildren<Rigidbody>();
  ASSERT_EQ(bodies.size(), 6u);
  Frames(250);  // five seconds
  for (Rigidbody* rb : bodies) {
    // A kinematic body is not moved by gravity or contacts, so it must be at its exact place and
    // skips the settling checks.
    if (rb->isKinematic()) {
      ExpectVec(rb->position(), {3, 1, 3});
      continue;
    }
    const std::string& name = rb->gameObject().name();
    // The ground's top is at y = 0, so a body that sank through would have its centre of mass
    // below that.
    EXPECT_GT(rb->worldCenterOfMass().y, 0.0f) << name;
    EXPECT_LT(std::abs(rb->position().x), 6.0f) << name;
    EXPECT_LT(std::abs(rb->position().z), 6.0f) << name;
    EXPECT_LT(glm::length(rb->velocity()), 0.5f) << name;
  }
  RaycastHit hit;
  // The mask 1536 is 512 + 1024, the bits of layers 9 and 10.
  ASSERT_TRUE(physics().Raycast({5.5f, 50, -5.5f}, Vec3::Down, hit, 10000.0f, 1536));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics_test
