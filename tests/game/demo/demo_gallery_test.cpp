/*
 * Builds the demo canvas from its content template and checks its layout, its controls and the
 * drawing of its sprites. SetUp switches off the fixture's event system in favour of the gallery's
 * own, instantiates the template and runs one frame; the tests then look elements up by path and
 * tap at screen positions.
 */
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The demo canvas from content: every kind of element laid out by anchors, working through the event system.
class DemoGallery : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    events->SetEnabled(false);  // the gallery brings its own
    // Static, so the content is opened once for the whole run, while each test still instantiates
    // its own gallery.
    static const Content content = Content::Open(DUEL_CONTENT_DIR);
    // Errors in content files other than the gallery's do not fail these tests.
    for (const ContentError& e : content.errors())
      EXPECT_EQ(e.file.find("ui_gallery"), std::string::npos) << e.ToString();
    auto t = content.database()->FindTemplate("demo/ui_gallery");
    ASSERT_NE(t, nullptr);
    gallery = t->Instantiate(world);
    ASSERT_NE(gallery, nullptr);
    Frame();
  }
  template <class T>
  T* Find(const char* path) {
    // An unknown path gives null rather than a crash, so callers check the result before using it.
    Transform* t = gallery->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  GameObject* gallery = nullptr;
};

TEST_F(DemoGallery, LoadsAndLaysOutByAnchors) {
  EXPECT_EQ(EventSystem::current(), gallery->GetComponent<EventSystem>());
  auto* title = Find<RectTransform>("Title");
  ASSERT_NE(title, nullptr);
  // Screen y grows upwards: the title's top edge lies 20 below the top of a 1280 high screen, at
  // 1260.
  EXPECT_NEAR(title->GetScreenRect().yMax(), 1280.0f - 20.0f, 1e-3f);
  auto* button = Find<RectTransform>("PlayButton");
  ASSERT_NE(button, nullptr);
  Rect r = button->GetScreenRect();
  EXPECT_NEAR(r.center().x, 360.0f, 1e-3f);
  EXPECT_NEAR(r.yMin(), 80.0f, 1e-3f);
  EXPECT_NEAR(r.height, 110.0f, 1e-3f);
}

TEST_F(DemoGallery, ItsControlsWork) {
  auto* button = Find<Button>("PlayButton");
  auto* toggle = Find<Toggle>("SoundToggle");
  auto* field = Find<InputField>("CommandField");
  ASSERT_TRUE(button && toggle && field);
  int clicks = 0;
  button->onClick.AddListener(nullptr, "clicks", [&] { ++clicks; });
  // The middle of the button as laid out: x is 360, y is 80 + 110 / 2 = 135.
  Tap({360, 135});
  EXPECT_EQ(clicks, 1) << "a tap on the button's label reaches the button";
  ASSERT_TRUE(toggle->isOn());
  Tap({100, 300});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(Find<Image>("SoundToggle/Check")->crossFadeAlpha(), 0.0f);
  Tap({360, 455});
  EXPECT_TRUE(field->isFocused());
  Type("close");
  EXPECT_EQ(Find<Text>("CommandField/Text")->text, "close");
  EXPECT_FALSE(Find<Text>("CommandField/Placeholder")->enabled());
}

TEST_F(DemoGallery, EverySpriteIsDrawnInsideItsCell) {
  UiDrawList list;
  UiSystem::Of(world).BuildDrawList(list);
  auto* sprites = Find<RectTransform>("Sprites");
  ASSERT_NE(sprites, nullptr);
  int drawn = 0;
  for (Transform* cell : sprites->transform().children()) {
    SCOPED_TRACE(cell->gameObject().name());
    Rect r = cell->gameObject().GetComponent<RectTransform>()->GetScreenRect();
    // Each cell is drawn alone into its own list, so every point in it can be held against that
    // one cell's rectangle.
    UiDrawList one;
    UiNode node;
    node.gameObject = &cell->gameObject();
    node.rect = cell->gameObject().GetComponent<RectTransform>()->rect();
    node.localToScreen = cell->gameObject().GetComponent<RectTransform>()->localToScreenMatrix();
    cell->gameObject().GetComponent<Image>()->Populate(node, one);
    ASSERT_FALSE(one.points.empty());
    // The rectangle is widened by 0.01 on each side for rounding: the origin moves back by 0.01,
    // so the size grows by 0.02.
    for (const Vector2& p : one.points) EXPECT_TRUE(Rect(r.x - 0.01f, r.y - 0.01f, r.width + 0.02f, r.height + 0.02f).Contains(p));
    ++drawn;
  }
  int shapes = 0;  // but the plain rectangle and the pictures tests register ("test_...")
  // Adds 1 for each name that passes both tests. A newly registered picture without a cell in the
  // gallery makes the two counts differ.
  for (std::string_view name : Sprite::Names()) shapes += name != "none" && !name.starts_with("test_");
  EXPECT_EQ(drawn, shapes) << "every shape, the game's pictures included";
}

}  // namespace
