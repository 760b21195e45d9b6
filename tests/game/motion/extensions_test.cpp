/*
 * Checks the vector helpers and the two bounds queries on small scenes whose boxes can be worked
 * out by hand. GetRenderBounds looks at one object's enabled renderer, while GetBounds prefers the
 * object's own box and otherwise grows a box from its position over its children. The fixture
 * builds the objects and compares the corners of the result.
 */
#include "game/motion/extensions.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace {

using Corvane::Extensions::Extensions;
using engine::Bounds;
using engine::Vector3;

TEST(ExtensionsTest, WithReplacesOneComponentOnly) {
  const Vector3 v(1, 2, 3);
  EXPECT_EQ(Extensions::WithX(v, 9), Vector3(9, 2, 3));
  EXPECT_EQ(Extensions::WithY(v, 9), Vector3(1, 9, 3));
  EXPECT_EQ(Extensions::WithZ(v, 9), Vector3(1, 2, 9));
  EXPECT_EQ(Extensions::WithAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.25f), engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

class BoundsTest : public ::testing::Test {
 protected:
  // A 1 x 1 x 1 box scaled by `scale` at `position`, or an empty object when withBox is false.
  engine::GameObject* Make(const char* name, const Vector3& position, engine::GameObject* parent = nullptr,
                           bool withBox = false, const Vector3& scale = Vector3(1)) {
    auto* go = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    // Positions are in world space even under a parent, so the expected boxes can be read straight
    // from the numbers in a test.
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    if (withBox) go->AddComponent<engine::MeshRenderer>();
    return go;
  }
  // Compares corners by distance with a small tolerance, since scaling and transforming leave
  // rounding errors.
  static void ExpectBox(const Bounds& b, const Vector3& min, const Vector3& max) {
    EXPECT_NEAR(glm::distance(b.Min(), min), 0.0f, 1e-5f) << b.Min().x << " " << b.Min().y << " " << b.Min().z;
    EXPECT_NEAR(glm::distance(b.Max(), max), 0.0f, 1e-5f) << b.Max().x << " " << b.Max().y << " " << b.Max().z;
  }

  engine::World world;
};

// A unit box scaled by 2 reaches 1 to each side, so at x = 4 it spans 3 to 5.
TEST_F(BoundsTest, RenderBoundsAreTheEnabledRenderersWorldBox) {
  auto* go = Make("Crate", {4, 0, 0}, nullptr, true, {2, 2, 2});
  ExpectBox(Extensions::GetRenderBounds(*go), {3, -1, -1}, {5, 1, 1});
}

// Both objects stand at (4, 5, 6), so a centre of zero shows that the position is not used as a
// fallback here, unlike in GetBounds.
TEST_F(BoundsTest, RenderBoundsOfASwitchedOffOrMissingRendererAreEmptyAtTheOrigin) {
  auto* off = Make("Off", {4, 5, 6}, nullptr, true);
  off->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  auto* bare = Make("Bare", {4, 5, 6});
  for (auto* go : {off, bare}) {
    const Bounds b = Extensions::GetRenderBounds(*go);
    EXPECT_EQ(b.center, Vector3(0));
    EXPECT_EQ(b.extents, Vector3(0));
  }
}

TEST_F(BoundsTest, AnObjectWithItsOwnRendererAnswersWithItsBoxAndIgnoresItsChildren) {
  auto* parent = Make("Parent", {0, 0, 0}, nullptr, true);
  Make("FarChild", {50, 0, 0}, parent, true);
  ExpectBox(Extensions::GetBounds(*parent), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
}

// The boxes of A and B start at x = 99.5, yet the result starts at -10, the parent's own position.
// In y, B's 10 plus half a box gives 10.5.
TEST_F(BoundsTest, AnEmptyParentAlwaysIncludesItsOwnPosition) {
  auto* parent = Make("Gang", {-10, 0, 0});
  Make("A", {100, 0, 0}, parent, true);
  Make("B", {100, 10, 0}, parent, true);
  ExpectBox(Extensions::GetBounds(*parent), {-10, -0.5f, -0.5f}, {100.5f, 10.5f, 0.5f});
}

TEST_F(BoundsTest, AnEmptyParentWithoutChildrenIsAPointAtItsPosition) {
  auto* parent = Make("Lonely", {3, 4, 5});
  const Bounds b = Extensions::GetBounds(*parent);
  EXPECT_EQ(b.center, Vector3(3, 4, 5));
  EXPECT_EQ(b.extents, Vector3(0));
}

// The root's box gathers its own origin, the switched-off child as a point at y = -40, the holder
// as a point at z = 20, and the grandchild's box up to z = 30.5. A disabled renderer thus adds a
// position but no volume.
TEST_F(BoundsTest, ChildrenWithoutAnEnabledRendererContributeTheirOwnBoundsRecursively) {
  auto* root = Make("Root", {0, 0, 0});
  auto* holder = Make("Holder", {0, 0, 20}, root);             // no renderer: its own position and below
  Make("Grandchild", {0, 0, 30}, holder, true);
  auto* switchedOff = Make("SwitchedOff", {0, -40, 0}, root, true);
  switchedOff->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  ExpectBox(Extensions::GetBounds(*root), {-0.5f, -40, 0}, {0.5f, 0.5f, 30.5f});
  ExpectBox(Extensions::GetBounds(*holder), {-0.5f, -0.5f, 20}, {0.5f, 0.5f, 30.5f});
}

// The child's centre is at y = 5, so its box ends at 5.5. The lower y is 0 and not -0.5, which
// shows that the flat box itself was left out and just the position counted.
TEST_F(BoundsTest, AnOwnBoxWithNoWidthAlongXFallsBackToThePositionAndTheChildren) {
  auto* flat = Make("Flat", {0, 0, 0}, nullptr, true, {0, 1, 1});  // own box: x 0..0, y and z -0.5..0.5
  auto* child = world.CreateGameObject("Child", &flat->transform());
  child->transform().SetLocalPosition({0, 5, 0});  // local: the parent's zero x scale has no inverse
  child->AddComponent<engine::MeshRenderer>();
  ExpectBox(Extensions::GetBounds(*flat), {0, 0, -0.5f}, {0, 5.5f, 0.5f});
}

}  // namespace
