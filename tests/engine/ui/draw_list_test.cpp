/*
 * Builds small UI trees in a test world, flattens them into a UiDrawList and checks the commands
 * that come out: kind, colour, order and pixel geometry. The fixture's Build() makes a new list at
 * each call, so a test can change a component and build again to compare. The points of a polygon
 * command lie in the list that made it, so shapes are measured through that list, by summed area
 * and by asking whether a point is covered. A sprite registered here serves the aspect test, and
 * the last test looks up sprite names without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A tall picture with a margin either side, drawn as a picture from outside the engine is.
void DrawPost(SpriteGeometry& g) { g.Box(0.04f, 0.0f, 0.36f, 1.0f); }
ENGINE_REGISTER_SPRITE("test_post", 0.4f, DrawPost);

class DrawList : public UiFixture {
 protected:
  // Reads the world as it stands, with no frame run first, so a property set just before the call
  // must already show in the list.
  UiDrawList Build() {
    UiDrawList list;
    UiSystem::Of(world).BuildDrawList(list);
    return list;
  }
  // Adds the commands' areas one by one, so pieces that overlap count twice and a fill cut into
  // overlapping polygons misses its expected area.
  static float PolygonArea(const UiDrawList& list) {
    float a = 0.0f;
    for (const auto& c : list.commands) a += list.PolygonArea(c);
    return a;
  }
};

TEST_F(DrawList, ASimpleImageIsItsScreenRectangleInItsColour) {
  Screen::SetResolution(1080, 1920);  // 1.5 pixels per canvas unit
  Image* img = ImageElement("Box", {{0, 0}, {0, 0}, {0, 0}, {100, 40}, {10, 20}});
  img->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  UiDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  const UiDrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, UiDrawKind::Polygon);
  EXPECT_EQ(c.color, img->color);
  // 100 x 40 units at 1.5 pixels each give 150 x 60 pixels, and the offset (10, 20) becomes (15,
  // 30), so the corners lie at x 15 or 165 and y 30 or 90.
  EXPECT_NEAR(list.PolygonArea(c), 150.0f * 60.0f, 1e-2f);
  const Vector2* p = list.PolygonPoints(c);
  for (uint32_t i = 0; i < c.count; ++i) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    EXPECT_TRUE(near(p[i].x, 15.0f) || near(p[i].x, 165.0f)) << p[i].x;
    EXPECT_TRUE(near(p[i].y, 30.0f) || near(p[i].y, 90.0f)) << p[i].y;
  }
}

// A negative x in `inside` or `outside` means there is no such point to check: an empty fill
// covers nothing and a full one leaves nothing out.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float expectedFraction;  // of the full rectangle's area
  Vector2 inside, outside;  // unit-space points that must and must not be covered
};

const FillCase FILL_CASES[] = {
    {"vertical from the bottom", Image::FillMethod::Vertical, Image::Bottom, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.4f}},
    {"vertical from the top", Image::FillMethod::Vertical, Image::Top, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
    {"horizontal from the left", Image::FillMethod::Horizontal, Image::Left, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.7f, 0.5f}},
    {"horizontal from the right", Image::FillMethod::Horizontal, Image::Right, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
    // From the top, clockwise: the first quarter is the upper-right quadrant.
    {"radial quarter from the top", Image::FillMethod::Radial360, Image::Origin360Top, true, 0.25f, 0.25f,
     {0.75f, 0.75f}, {0.25f, 0.75f}},
    {"radial quarter anticlockwise", Image::FillMethod::Radial360, Image::Origin360Top, false, 0.25f, 0.25f,
     {0.25f, 0.75f}, {0.75f, 0.75f}},
    {"radial three quarters from the bottom", Image::FillMethod::Radial360, Image::Origin360Bottom, true, 0.75f, 0.75f,
     {0.25f, 0.75f}, {0.75f, 0.25f}},
    {"radial nothing", Image::FillMethod::Radial360, Image::Origin360Right, true, 0.0f, 0.0f, {-1, -1}, {0.5f, 0.5f}},
    {"vertical full", Image::FillMethod::Vertical, Image::Bottom, true, 1.0f, 1.0f, {0.5f, 0.99f}, {-1, -1}},
};

// Tests each polygon by its edges: a point is inside when it lies on or to the left of every edge.
// That holds only for convex polygons whose points run anticlockwise, so a fill wound the other
// way would fail here even with the right area.
bool Covered(const UiDrawList& list, Vector2 p) {
  for (const auto& c : list.commands) {
    if (c.kind != UiDrawKind::Polygon) continue;
    const Vector2* pts = list.PolygonPoints(c);
    bool inside = true;
    for (uint32_t i = 0; i < c.count && inside; ++i) {
      Vector2 a = pts[i], b = pts[(i + 1) % c.count];
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0.0f;
    }
    if (inside) return true;
  }
  return false;
}

TEST_F(DrawList, FillsCoverTheirPartOfTheImage) {
  // 200 x 100 from the canvas's bottom-left corner: unit point (u, v) is pixel (200u, 100v).
  Image* img = ImageElement("Fill", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0}});
  img->type = Image::Type::Filled;
  // The cases share one Image, so each must set the method, origin, direction and amount, or it
  // would inherit them from the case before.
  for (const FillCase& c : FILL_CASES) {
    SCOPED_TRACE(c.name);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    UiDrawList list = Build();
    // The area alone would accept a fill from the wrong side, and the points alone one of the
    // wrong size. A quarter from the top must cover 5000 of the 20000 square pixels and hold
    // height 0.9 but not 0.6.
    EXPECT_NEAR(PolygonArea(list), c.expectedFraction * 200.0f * 100.0f, 1.0f);
    if (c.inside.x >= 0) {
      EXPECT_TRUE(Covered(list, {c.inside.x * 200, c.inside.y * 100}));
    }
    if (c.outside.x >= 0) {
      EXPECT_FALSE(Covered(list, {c.outside.x * 200, c.outside.y * 100}));
    }
  }
}

TEST_F(DrawList, FillAmountIsKeptWithinZeroAndOne) {
  Image* img = ImageElement("Fill");
  img->SetFillAmount(1.7f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-2.0f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(DrawList, GroupAlphaAndTintMultiplyTheColour) {
  GameObject* panel = Element("Panel", {.size = {300, 300}});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* img = ImageElement("Img", {}, panel);
  img->color = Color(1, 1, 1, 0.8f);
  img->CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
  auto* inner = Element("Inner", {}, panel);
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  ImageElement("Deep", {}, inner);
  UiDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 2u);
  // The image's own alpha of 0.8 times the panel's 0.5 gives 0.4, while the red of 1 is halved by
  // the cross-fade tint.
  EXPECT_NEAR(list.commands[0].color.a, 0.4f, 1e-6f);
  EXPECT_NEAR(list.commands[0].color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(list.commands[1].color.a, 0.25f, 1e-6f) << "groups multiply down the tree";
  // With the parents ignored, only the inner group's own 0.5 is left of the 0.25.
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_NEAR(Build().commands[1].color.a, 0.5f, 1e-6f);
  // Only "Img" disappears: "Deep" sits under the inner group, which still ignores the panel, so
  // one command remains.
  panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_EQ(Build().commands.size(), 1u) << "fully transparent images draw nothing";
}

TEST_F(DrawList, CanvasesDrawInSortingOrderAndSwitchedOffOnesNot) {
  ImageElement("Main")->color = Color::Red();
  // The front canvas is made before the back one, so drawing in order of creation would not give
  // the expected blue, red, green.
  Canvas* front = MakeCanvas("Front", 3);
  ImageElement("OnFront", {}, &front->gameObject())->color = Color::Green();
  Canvas* back = MakeCanvas("Back", -3);
  ImageElement("OnBack", {}, &back->gameObject())->color = Color::Blue();
  UiDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].color, Color::Blue());
  EXPECT_EQ(list.commands[1].color, Color::Red());
  EXPECT_EQ(list.commands[2].color, Color::Green());
  // One canvas goes by disabling its component and the other by deactivating its object; both ways
  // must leave just the main canvas's image.
  front->SetEnabled(false);
  back->gameObject().SetActive(false);
  EXPECT_EQ(Build().commands.size(), 1u);
}

TEST_F(DrawList, ANestedCanvasSwitchedOffHidesItsSubtree) {
  GameObject* sub = Element("Sub");
  auto* nested = sub->AddComponent<Canvas>();
  ImageElement("InSub", {}, sub);
  ImageElement("Outside");
  EXPECT_EQ(Build().commands.size(), 2u);
  nested->SetEnabled(false);
  EXPECT_EQ(Build().commands.size(), 1u);
}

TEST_F(DrawList, TextCarriesItsPixelRectangleAndSize) {
  Screen::SetResolution(1080, 1920);
  auto* t = Element("Label", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 80}, {0, -20}})->AddComponent<Text>();
  t->text = "Sharpshooter!";
  t->fontSize = 40;
  t->bold = true;
  t->alignment = TextAnchor::MiddleCenter;
  UiDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  const UiDrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, UiDrawKind::Text);
  EXPECT_EQ(c.text, "Sharpshooter!");
  // At 1.5 pixels per unit the font size 40 becomes 60 and the width 400 becomes 600. The label
  // hangs 20 units below the top edge, so its top is 30 pixels under 1920.
  EXPECT_NEAR(c.fontSize, 60.0f, 1e-4f);
  EXPECT_NEAR(c.rect.yMax(), 1920.0f - 30.0f, 1e-3f);
  EXPECT_NEAR(c.rect.width, 600.0f, 1e-3f);
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.alignment, TextAnchor::MiddleCenter);
}

TEST_F(DrawList, EverySpriteDrawsInsideItsRectangle) {
  // Placed at the origin with one pixel per unit, so the allowed range for every point is simply 0
  // to 120 on both axes.
  Image* img = ImageElement("Icon", {{0, 0}, {0, 0}, {0, 0}, {120, 120}, {0, 0}});
  for (std::string_view name : Sprite::Names()) {
    SCOPED_TRACE(std::string(name));
    img->sprite = *Sprite::FromName(name);
    img->preserveAspect = true;
    UiDrawList list = Build();
    ASSERT_FALSE(list.commands.empty());
    EXPECT_GT(PolygonArea(list), 0.0f);
    for (const Vector2& p : list.points) {
      EXPECT_GE(p.x, -1e-3f);
      EXPECT_LE(p.x, 120.0f + 1e-3f);
      EXPECT_GE(p.y, -1e-3f);
      EXPECT_LE(p.y, 120.0f + 1e-3f);
    }
  }
}

TEST_F(DrawList, PreserveAspectCentresTheSpriteAtItsOwnShape) {
  Image* img = ImageElement("Post", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
  img->sprite = *Sprite::FromName("test_post");  // 0.4 : 1
  img->preserveAspect = true;
  UiDrawList list = Build();
  // The extremes start far out on the wrong sides, so a list without points fails the checks below
  // instead of passing.
  float x0 = 1e9f, x1 = -1e9f;
  for (const Vector2& p : list.points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
  }
  // A shape of 0.4 to 1 in a 100-pixel square is 40 wide and centred, from 30 to 70. One sprite
  // unit is 100 pixels, so the margins of 0.04 move the edges to 34 and 66.
  EXPECT_NEAR(x0, 30.0f + 0.04f * 100.0f, 1e-3f);  // the post starts 0.04 in
  EXPECT_NEAR(x1, 70.0f - 0.04f * 100.0f, 1e-3f);
}

TEST(SpriteNames, RoundTrip) {
  for (std::string_view name : Sprite::Names()) {
    auto s = Sprite::FromName(name);
    ASSERT_TRUE(s.has_value()) << name;
    EXPECT_EQ(s->name(), name);
  }
  EXPECT_FALSE(Sprite::FromName("Star").has_value()) << "names are exact";
  EXPECT_FALSE(Sprite::FromName("").has_value());
}

}  // namespace
