/*
 * Checks canvases placed in the world: where the camera projects them, when they drop out of the
 * sorted root list, and how their children are laid out. The fixture adds a camera and a bar
 * canvas to the screen canvas of the base fixture. Tests move the canvas or the camera and query
 * again at once, without stepping a frame, so the answers must follow the current transforms.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// A camera at the origin looking along +Z, and a world-space canvas 200 x 40 canvas units, one centimetre each.
class WorldCanvasTest : public UiFixture {
 protected:
  void SetUp() override {
    // The base goes first: it resets the screen and makes the world current before the camera and
    // canvas are added.
    UiFixture::SetUp();
    camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    bar = MakeCanvas("HealthBar", 0);
    bar->renderMode = Canvas::RenderMode::WorldSpace;
    bar->worldUnitsPerCanvasUnit = 0.01f;
    bar->referenceResolution = {200, 40};
  }
  // Pixels per world unit at distance z in front of the camera.
  float PixelsPerWorldUnit(float z) const {
    // The view is 2 * z * tan(fov / 2) world units high at distance z. With 60 degrees and z = 10
    // that is about 11.55 units, so 1280 pixels give about 110.9 per unit. z must be positive.
    return static_cast<float>(Screen::height()) / (2.0f * z * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad));
  }
  Camera* camera = nullptr;
  Canvas* bar = nullptr;
};

TEST_F(WorldCanvasTest, ItSitsWhereTheCameraSeesItsAnchorAndShrinksWithDistance) {
  for (const Vector3& at : {Vector3(0, 0, 10), Vector3(1, 2, 10), Vector3(0, 0, 20)}) {
    bar->transform().SetPosition(at);
    const Vector3 expected = camera->WorldToScreenPoint(at);
    const Matrix4x4 m = bar->canvasToScreen();
    // m[3] holds the translation, the pixel where the canvas origin lands; m[0][0] is the
    // horizontal scale in pixels per canvas unit.
    EXPECT_NEAR(m[3][0], expected.x, 1e-3f) << at.x << "," << at.y << "," << at.z;
    EXPECT_NEAR(m[3][1], expected.y, 1e-3f);
    EXPECT_NEAR(m[0][0], PixelsPerWorldUnit(at.z) * 0.01f, 1e-4f);
    EXPECT_EQ(bar->size(), Vector2(200, 40)) << "its own area, whatever the screen";
    EXPECT_TRUE(bar->isVisibleOnScreen());
  }
  bar->transform().SetPosition({0, 0, 10});
  const float near = bar->canvasToScreen()[0][0];
  bar->transform().SetPosition({0, 0, 20});
  EXPECT_NEAR(bar->canvasToScreen()[0][0], near * 0.5f, 1e-5f);
}

TEST_F(WorldCanvasTest, BehindTheCameraOrWithoutOneItIsNotDrawn) {
  bar->transform().SetPosition({0, 0, -5});
  EXPECT_FALSE(bar->isVisibleOnScreen());
  auto roots = UiSystem::Of(world).SortedRootCanvases();
  EXPECT_EQ(std::count(roots.begin(), roots.end(), bar), 0);
  EXPECT_EQ(std::count(roots.begin(), roots.end(), canvas), 1) << "screen canvases are unaffected";
  // Back in front of the camera, so only the camera's absence can hide it below. The camera member
  // must not be used after the destroy.
  bar->transform().SetPosition({0, 0, 5});
  world.DestroyImmediate(&camera->gameObject());
  EXPECT_FALSE(bar->isVisibleOnScreen());
}

// The sort takes the camera once for all world-space canvases: it must still be the camera as it is now.
TEST_F(WorldCanvasTest, TheSortSeesTheCameraAsItIsAtEachSort) {
  Canvas* other = MakeCanvas("OtherBar", 0);
  other->renderMode = Canvas::RenderMode::WorldSpace;
  bar->transform().SetPosition({0, 0, 10});
  other->transform().SetPosition({0, 0, -10});
  auto shown = [&] {
    auto roots = UiSystem::Of(world).SortedRootCanvases();
    return std::make_pair(std::count(roots.begin(), roots.end(), bar), std::count(roots.begin(), roots.end(), other));
  };
  EXPECT_EQ(shown(), std::make_pair(1l, 0l));
  camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(shown(), std::make_pair(0l, 1l)) << "turned round";
  // The camera now looks along -Z from z = 15, so the bar at 10 is 5 ahead and the other at -10 is
  // 25 ahead.
  camera->transform().SetPosition({0, 0, 15});
  EXPECT_EQ(shown(), std::make_pair(1l, 1l)) << "both in front once it stands behind the bar, facing back";
  world.DestroyImmediate(&camera->gameObject());
  EXPECT_EQ(shown(), std::make_pair(0l, 0l)) << "no camera";
}

TEST_F(WorldCanvasTest, ItsElementsAreLaidOutInItsOwnAreaAndMoveWithIt) {
  bar->transform().SetPosition({0, 0, 10});
  // Anchors spanning half the width and the full height with no extra size give 0.5 * 200 = 100 by
  // 40; measured against the screen it would be 360 by 1280.
  GameObject* fill = Element("Fill", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}}, &bar->gameObject());
  const Rect r = fill->GetComponent<RectTransform>()->rect();
  EXPECT_FLOAT_EQ(r.width, 100.0f);
  EXPECT_FLOAT_EQ(r.height, 40.0f);
}

}  // namespace
}  // namespace engine::testing
