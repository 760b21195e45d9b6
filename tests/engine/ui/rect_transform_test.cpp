/*
 * Checks how anchors, pivot, size and position turn into rectangles on the screen, and how the
 * canvas scale follows the screen size. Tables hold placements with the rectangle worked out by
 * hand; the main test runs each of them at several resolutions, turning canvas units into pixels
 * with the scale factor. Further tests write positions, offsets or sizes directly and check that
 * the other values follow. The reference screen is 720 x 1280, so at that size one canvas unit is
 * one pixel and the parent-centred local positions start from (360, 640).
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct LayoutCase {
  const char* name;
  // The values are, in order, lower anchor, upper anchor, pivot, size and position.
  Placement placement;
  // Expected rectangle in canvas units from the canvas's bottom-left corner, given the canvas size.
  std::function<Rect(float W, float H)> expected;
};

// An element is as large as the span between its anchors plus its size. Stretched with size -40 it
// is W - 40 wide and runs from 20 to W - 20; between anchors at a quarter and three quarters, a
// size of 10 adds 5 on each side. The position places the pivot: at the top right, with the pivot
// in that corner and -10, the right edge is at W - 10 and the left at W - 10 - 200 = W - 210.
const LayoutCase LAYOUT_CASES[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}},
     [](float W, float H) { return Rect::MinMax(W / 2 - 50, H / 2 - 50, W / 2 + 50, H / 2 + 50); }},
    {"top right corner", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}},
     [](float W, float H) { return Rect::MinMax(W - 210, H - 110, W - 10, H - 10); }},
    {"stretched with inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}},
     [](float W, float H) { return Rect::MinMax(20, 20, W - 20, H - 20); }},
    {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 30}},
     [](float W, float) { return Rect::MinMax(0, 30, W, 180); }},
    {"left edge, pivot at its left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 300}, {15, 100}},
     [](float, float H) { return Rect::MinMax(15, H / 2 - 50, 95, H / 2 + 250); }},
    {"middle half width", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {10, 60}, {0, 0}},
     [](float W, float H) { return Rect::MinMax(W / 4 - 5, H / 2 - 30, 3 * W / 4 + 5, H / 2 + 30); }},
};

struct ScreenCase {
  int width, height;
  float scale;  // expected pixels per canvas unit (scale to fit the 720 x 1280 reference)
};

// The scale is the smaller of width / 720 and height / 1280. For 1280 x 720 these are 1.78 and
// 0.5625, so the height decides and the canvas becomes about 2276 units wide and 1280 high.
const ScreenCase SCREENS[] = {{720, 1280, 1.0f}, {1080, 1920, 1.5f}, {1280, 720, 0.5625f}};

class RectTransformLayout : public UiFixture {};

TEST_F(RectTransformLayout, AnchorsPivotAndSizeGiveTheScreenRectangleAtEachScreenSize) {
  for (const ScreenCase& screen : SCREENS) {
    Screen::SetResolution(screen.width, screen.height);
    // A wrong scale stops the test here, because all the expected rectangles below are built on
    // it.
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), screen.scale);
    // The size of the canvas in its own units: 1080 x 1920 at 1.5 is again 720 x 1280.
    float W = static_cast<float>(screen.width) / screen.scale, H = static_cast<float>(screen.height) / screen.scale;
    for (const LayoutCase& c : LAYOUT_CASES) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      auto* rt = Element(c.name, c.placement)->GetComponent<RectTransform>();
      Rect want = c.expected(W, H);
      Rect got = rt->GetScreenRect();
      // The screen rectangle is in pixels, so the expected one is multiplied by the scale. The
      // element's own rect stays in canvas units and is compared without it.
      EXPECT_NEAR(got.xMin(), want.xMin() * screen.scale, 1e-3f);
      EXPECT_NEAR(got.yMin(), want.yMin() * screen.scale, 1e-3f);
      EXPECT_NEAR(got.xMax(), want.xMax() * screen.scale, 1e-3f);
      EXPECT_NEAR(got.yMax(), want.yMax() * screen.scale, 1e-3f);
      EXPECT_NEAR(rt->rect().width, want.width, 1e-3f);
      EXPECT_NEAR(rt->rect().height, want.height, 1e-3f);
      world.DestroyImmediate(&rt->gameObject());
    }
  }
}

TEST_F(RectTransformLayout, WorldCornersFollowParentRotationAndScale) {
  // Parent: 200 x 100 at the centre, scaled twice and turned a quarter turn counter-clockwise.
  GameObject* parent = Element("Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  parent->transform().SetLocalScale({2, 2, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  // Child: 20 x 10 in the parent's upper-right corner.
  auto* child = Element("Child", {{1, 1}, {1, 1}, {1, 1}, {20, 10}, {0, 0}}, parent)->GetComponent<RectTransform>();
  // Index 0 is the bottom-left and index 2 the upper-right corner of the child's own rectangle
  // before turning, so on the screen corner 2 need not be the one furthest right.
  Vector3 c[4];
  child->GetWorldCorners(c);
  // Parent-local upper-right corner (100, 50) turns to (-50, 100), doubled, about the screen centre.
  const Vector2 centre(360, 640);
  EXPECT_NEAR(c[2].x, centre.x - 100, 1e-3f);
  EXPECT_NEAR(c[2].y, centre.y + 200, 1e-3f);
  // Its bottom-left corner (80, 40) -> (-40, 80) x 2.
  EXPECT_NEAR(c[0].x, centre.x - 80, 1e-3f);
  EXPECT_NEAR(c[0].y, centre.y + 160, 1e-3f);
  // The point lies in the middle between the two corners checked above. Its mirror image across
  // the vertical centre line must miss, so the turn has to count in the hit test as well.
  EXPECT_TRUE(child->ContainsScreenPoint({centre.x - 90, centre.y + 180}));
  EXPECT_FALSE(child->ContainsScreenPoint({centre.x + 90, centre.y + 180}));
}

TEST_F(RectTransformLayout, AnElementAnchoredToAnEdgeFollowsItWhenTheScreenChanges) {
  auto* rt = Element("Corner", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}})->GetComponent<RectTransform>();
  Frame();
  // The local position is measured from the canvas centre to the element's pivot. The right edge
  // is 360 away and the top 640, each less the 10 of the anchored position.
  EXPECT_EQ(Vector2(rt->transform().localPosition()), Vector2(360 - 10, 640 - 10));
  Screen::SetResolution(1440, 1280);  // twice as wide: scale stays 1, the canvas is 1440 wide
  Frame();
  EXPECT_EQ(Vector2(rt->transform().localPosition()), Vector2(720 - 10, 640 - 10));
  // The anchored position is the value that stays; the local position is worked out from it again
  // when the canvas changes.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -10));
  EXPECT_NEAR(rt->GetScreenRect().xMax(), 1430.0f, 1e-3f);
}

TEST_F(RectTransformLayout, ATransformWriteMovesTheAnchoredPosition) {
  auto* rt = Element("Marker", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 40}, {0, 0}})->GetComponent<RectTransform>();
  // Local positions are relative to the parent's pivot (the canvas centre); the anchor is the bottom-left.
  rt->transform().SetLocalPosition({-260, -540, 0});
  // From the canvas centre (360, 640), the local (-260, -540) is the point (100, 100) counted from
  // the bottom-left corner, where the anchor is.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 100));
  // The layout runs again here and must keep the written position instead of putting the old one
  // back.
  Frame();
  EXPECT_EQ(Vector2(rt->transform().localPosition()), Vector2(-260, -540));
  EXPECT_NEAR(rt->GetScreenRect().center().x, 100.0f, 1e-3f);
  EXPECT_NEAR(rt->GetScreenRect().center().y, 100.0f, 1e-3f);
}

TEST_F(RectTransformLayout, APositionSetBeforeTheRectTransformIsAdopted) {
  GameObject* go = world.CreateGameObject("Late", &canvas->transform());
  // Set while the object has only a plain transform. The component added next must take this value
  // over rather than start from zero; with its anchors in the parent's centre both positions are
  // the same.
  go->transform().SetLocalPosition({30, -20, 0});
  auto* rt = go->AddComponent<RectTransform>();
  EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -20));
  EXPECT_NEAR(rt->GetScreenRect().center().x, 390.0f, 1e-3f);
}

TEST_F(RectTransformLayout, OffsetsAndSizeWithCurrentAnchors) {
  auto* rt = Element("Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 0}})->GetComponent<RectTransform>();
  // Only the lower left corner moves. The top stays at 100, so the height shrinks to 90 instead of
  // the bar moving up as a whole.
  rt->SetOffsetMin({20, 10});  // left edge 20 in, bottom edge 10 up
  EXPECT_NEAR(rt->GetScreenRect().xMin(), 20.0f, 1e-3f);
  EXPECT_NEAR(rt->GetScreenRect().yMin(), 10.0f, 1e-3f);
  EXPECT_NEAR(rt->GetScreenRect().yMax(), 100.0f, 1e-3f);
  // Offsets count from the anchors. The right anchor is at 720, which gives 700, while the upper
  // anchor is on the bottom edge, so 200 is the height of the top edge itself.
  rt->SetOffsetMax({-20, 200});
  EXPECT_NEAR(rt->GetScreenRect().xMax(), 700.0f, 1e-3f);
  EXPECT_NEAR(rt->GetScreenRect().yMax(), 200.0f, 1e-3f);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
  EXPECT_NEAR(rt->rect().height, 300.0f, 1e-3f);
  // The argument is the final width and not what is added to the anchor span. The bar is stretched
  // over 720 units, so the size that gives 360 is -360.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 360);
  EXPECT_NEAR(rt->rect().width, 360.0f, 1e-3f);
}

TEST(CanvasScale, ModesGiveTheExpectedScaleFactor) {
  struct Case {
    Canvas::ScaleMode mode;
    Canvas::ScreenMatchMode match;
    float matchWeight;
    int width, height;
    float scale;
  };
  // At 1440 x 1280 the ratios to the reference are 2 for width and 1 for height: Expand takes the
  // smaller, Shrink the larger, and a match weight of 0 or 1 takes width or height alone. At 1440
  // x 640 they are 2 and 0.5, and half weight gives 1, the geometric mean; a plain average would
  // be 1.25.
  const Case cases[] = {
      {Canvas::ScaleMode::ScaleWithScreenSize, Canvas::ScreenMatchMode::Expand, 0, 1440, 1280, 1.0f},
      {Canvas::ScaleMode::ScaleWithScreenSize, Canvas::ScreenMatchMode::Shrink, 0, 1440, 1280, 2.0f},
      {Canvas::ScaleMode::ScaleWithScreenSize, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0, 1440, 1280, 2.0f},
      {Canvas::ScaleMode::ScaleWithScreenSize, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1, 1440, 1280, 1.0f},
      {Canvas::ScaleMode::ScaleWithScreenSize, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1440, 640, 1.0f},
      {Canvas::ScaleMode::ConstantPixelSize, Canvas::ScreenMatchMode::Expand, 0, 1440, 1280, 3.0f},
  };
  World world;
  auto* c = world.CreateGameObject("C")->AddComponent<Canvas>();
  // Set for all cases, but only the constant mode may use it; the others would show a 3 if they
  // did.
  c->constantScaleFactor = 3.0f;
  for (const Case& k : cases) {
    c->scaleMode = k.mode;
    c->screenMatchMode = k.match;
    c->matchWidthOrHeight = k.matchWeight;
    Screen::SetResolution(k.width, k.height);
    EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-5f) << k.width << "x" << k.height << " mode " << static_cast<int>(k.mode)
                                                   << "/" << static_cast<int>(k.match);
  }
  // The resolution is global, and this test has no fixture to put it back.
  Screen::Reset();
}

}  // namespace
