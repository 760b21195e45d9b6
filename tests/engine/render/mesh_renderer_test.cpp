/*
 * Checks the world bounds of mesh renderers and how a camera's render queue sorts them into opaque
 * meshes, translucent meshes and shadow casters. Bounds are axis-aligned boxes worked out from the
 * mesh shape and the full chain of transforms. The queue tests share an unrotated camera at z =
 * -10 looking along +Z, and each call builds a new queue from the current state of the world.
 * Being drawn and casting a shadow are decided separately.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

using namespace engine;
using render_test::ExpectVec;

namespace {

class MeshRendererTest : public render_test::RenderTest {
 protected:
  Camera* cam = nullptr;
  void SetUp() override { cam = Make<Camera>("Cam", {0, 0, -10}); }
  RenderQueue Queue() {
    RenderQueue q;
    RenderSystem::Of(world).BuildQueue(*cam, q);
    return q;
  }
};

TEST_F(MeshRendererTest, WorldBoundsFollowPositionScaleAndRotation) {
  auto* r = Make<MeshRenderer>("Box", {1, 2, 3});
  r->transform().SetLocalScale({2, 1, 4});
  ExpectVec(r->bounds().center, {1, 2, 3});
  // The default mesh is a unit box with half sizes of 0.5, so a scale of (2, 1, 4) gives (1, 0.5,
  // 2).
  ExpectVec(r->bounds().extents, {1, 0.5f, 2});
  r->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  // A quarter turn about Y swaps the x and z extents.
  ExpectVec(r->bounds().extents, {2, 0.5f, 1});
  r->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  r->transform().SetLocalScale({1, 1, 1});
  // The box around a turned box grows: 0.5 * cos(45°) + 0.5 * sin(45°) is 0.7071 along x and z.
  ExpectVec(r->bounds().extents, {0.7071f, 0.5f, 0.7071f});
  r->mesh = PrimitiveType::Capsule;
  r->transform().SetRotation(Quaternion::Identity());
  ExpectVec(r->bounds().extents, {0.5f, 1, 0.5f});
}

TEST_F(MeshRendererTest, ChildBoundsIncludeTheParentsTransform) {
  GameObject* parent = world.CreateGameObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({3, 3, 3});
  GameObject* child = world.CreateGameObject("Child", &parent->transform());
  child->transform().SetLocalPosition({0, 1, 0});
  auto* r = child->AddComponent<MeshRenderer>();
  r->mesh = PrimitiveType::Sphere;
  // The parent's scale also stretches the child's offset: y = 1 * 3, while x comes from the
  // parent's position. The sphere's radius of 0.5 becomes 1.5.
  ExpectVec(r->bounds().center, {10, 3, 0});
  ExpectVec(r->bounds().extents, {1.5f, 1.5f, 1.5f});
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  auto* a = Make<MeshRenderer>("A");
  auto* b = Make<MeshRenderer>("B");
  EXPECT_EQ(Queue().opaque.size(), 2u);
  a->SetEnabled(false);
  EXPECT_EQ(Queue().opaque.size(), 1u);
  b->gameObject().SetActive(false);
  EXPECT_EQ(Queue().opaque.size(), 0u);
  a->SetEnabled(true);
  world.DestroyImmediate(&a->gameObject());
  EXPECT_EQ(Queue().opaque.size(), 0u);
  EXPECT_EQ(Queue().casters.size(), 0u);
}

TEST_F(MeshRendererTest, OutOfViewMeshesAreCulledButStillCastShadows) {
  Make<MeshRenderer>("Behind", {0, 0, -20});
  Make<MeshRenderer>("FarLeft", {-500, 0, 10});
  auto* noShadow = Make<MeshRenderer>("InView", {0, 0, 5});
  noShadow->castShadows = false;
  RenderQueue q = Queue();
  ASSERT_EQ(q.opaque.size(), 1u);
  // The fourth column of the model matrix holds the translation, which identifies the one mesh in
  // view.
  ExpectVec(Vector3(q.opaque[0].model[3]), {0, 0, 5});
  // The two culled meshes cast, since their shadows may still fall into view; the visible one has
  // opted out.
  EXPECT_EQ(q.casters.size(), 2u);
}

TEST_F(MeshRendererTest, CullingMaskHidesLayers) {
  auto* r = Make<MeshRenderer>("Ground");
  r->gameObject().SetLayer(9);
  // The mask has one bit per layer: this clears bit 9 and keeps the rest, and the next mask keeps
  // bit 9 alone.
  cam->cullingMask = ~(1u << 9);
  EXPECT_TRUE(Queue().opaque.empty());
  cam->cullingMask = 1u << 9;
  EXPECT_EQ(Queue().opaque.size(), 1u);
}

TEST_F(MeshRendererTest, TranslucentMeshesAreDrawnBackToFrontAfterOpaqueOnes) {
  // Near is created before Far, so creation order would give the wrong drawing order. From the
  // camera they are 10 and 30 units away, and Far must come first to be blended under Near.
  auto* near = Make<MeshRenderer>("Near", {0, 0, 0});
  auto* far = Make<MeshRenderer>("Far", {0, 0, 20});
  auto* solid = Make<MeshRenderer>("Solid", {0, 0, 10});
  near->color = Color(1, 0, 0, 0.5f);
  far->color = Color(0, 1, 0, 0.25f);
  auto* invisible = Make<MeshRenderer>("Invisible", {0, 0, 3});
  invisible->color = Color(1, 1, 1, 0);
  RenderQueue q = Queue();
  ASSERT_EQ(q.opaque.size(), 1u);
  EXPECT_EQ(q.opaque[0].color, solid->color);
  ASSERT_EQ(q.transparent.size(), 2u);
  EXPECT_EQ(q.transparent[0].color, far->color);
  EXPECT_EQ(q.transparent[1].color, near->color);
  EXPECT_EQ(q.casters.size(), 3u);  // a fully transparent mesh casts nothing
}

}  // namespace
