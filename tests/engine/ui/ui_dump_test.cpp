#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_dump.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class UiDump : public UiFixture {};

TEST_F(UiDump, ListsTextsButtonsTogglesAndImagesWithPathFillAndScreenRect) {
  GameObject* buy = &ImageElement("Buy", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                          .size = {260, 120}, .position = {60, 290}})
                         ->gameObject();
  buy->AddComponent<Button>()->SetInteractable(false);
  Text* price = Element("Price", {.size = {200, 60}}, buy)->AddComponent<Text>();
  price->text = "say \"$20\"\nnow";
  Image* bar = ImageElement("Bar", {.size = {60, 600}});
  bar->type = Image::Type::Filled;
  bar->SetFillAmount(0.35f);
  bar->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
  Element("Switch")->AddComponent<Toggle>()->SetIsOnWithoutNotify(false);
  Frame();

  EXPECT_EQ(DumpUi(world), (std::vector<std::string>{
                               "Canvas/Buy Image color=#FFFFFFFF @ 60,290 260x120",
                               "Canvas/Buy Button interactable=0 @ 60,290 260x120",
                               // Two lines of 14 at the box's top left, as wide as the longer.
                               "Canvas/Buy/Price Text \"say \\\"$20\\\"\\nnow\" @ 90,320 200x60 color=#FFFFFFFF ink=90,352 59x28",
                               "Canvas/Bar Image fill=0.350 color=#FF8000FF @ 330,340 60x600",
                               "Canvas/Switch Toggle on=0 interactable=1 @ 310,590 100x100",
                           }));
}

// What is not drawn is not reported: an inactive object, a disabled component, a switched-off root canvas; a
// canvas group that blocks interaction shows in the button's state.
TEST_F(UiDump, LeavesOutWhatIsNotDrawnAndReportsGroupInteractability) {
  GameObject* hidden = Element("Hidden");
  hidden->AddComponent<Text>()->text = "hidden";
  hidden->SetActive(false);
  Text* off = Element("Off")->AddComponent<Text>();
  off->SetEnabled(false);
  Canvas* other = MakeCanvas("Other", 1);
  world.CreateGameObject("Label", &other->transform())->AddComponent<Text>()->text = "other";
  other->SetEnabled(false);
  GameObject* panel = Element("Panel");
  // The button's own flag is left alone, so the 0 in its line can only come from this group.
  panel->AddComponent<CanvasGroup>()->interactable = false;
  Element("Go", {}, panel)->AddComponent<Button>();
  Frame();

  EXPECT_EQ(DumpUi(world), (std::vector<std::string>{"Canvas/Panel/Go Button interactable=0 @ 310,590 100x100"}));
}

TEST_F(UiDump, WritesOneLinePerElementAndReportsAnUnwritablePath) {
  Element("Title")->AddComponent<Text>()->text = "DRAW!";
  Frame();
  const std::string path = ::testing::TempDir() + "/ui_dump_test.txt";
  ASSERT_TRUE(WriteUiDump(world, path));
  std::ifstream in(path);
  std::string line, all;
  while (std::getline(in, line)) all += line + "|";
  EXPECT_EQ(all, "Canvas/Title Text \"DRAW!\" @ 310,590 100x100 color=#FFFFFFFF ink=310,676 43x14|");
  EXPECT_FALSE(WriteUiDump(world, "/nonexistent-folder/dump.txt"));
}

// Where the letters land, which the box alone does not say: a text wider than its box wraps at word breaks
// and is centred line by line; one in an empty box runs out of it either way around its centre; trailing
// spaces take no room.
TEST_F(UiDump, TellsWhereTheLettersOfATextAre) {
  struct Case {
    const char* name;
    const char* text;
    Vector2 size;
    TextAnchor alignment;
    const char* ink;
  };
  const Case cases[] = {
      {"Wrapped", "Drag up anywhere, let go on a target", {200, 100}, TextAnchor::MiddleCenter, "ink=268,626 183x28"},
      {"Overflowing", "Welcome to Dry Gulch!", {0, 0}, TextAnchor::MiddleCenter, "ink=290,633 140x14"},
      {"Trailing", "DRAW!   ", {100, 100}, TextAnchor::UpperLeft, "ink=310,676 43x14"},
      {"Empty", "", {100, 100}, TextAnchor::UpperLeft, ""},
  };
  for (const Case& c : cases) {
    Text* text = Element(c.name, {.size = c.size})->AddComponent<Text>();
    text->text = c.text;
    text->alignment = c.alignment;
  }
  Frame();
  std::vector<std::string> lines = DumpUi(world);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string ink = cases[i].ink;
    if (ink.empty()) {
      EXPECT_EQ(lines[i].find("ink="), std::string::npos) << lines[i];
    } else {
      EXPECT_NE(lines[i].find(" " + ink), std::string::npos) << lines[i];
      EXPECT_EQ(lines[i].substr(lines[i].size() - ink.size()), ink);
    }
  }
}

// A canvas's text scale draws its texts larger, each only as far as it still fits its box with the lines it had:
// a roomy box takes the whole scale, a tight one what fits, a box without room (none given) keeps the size.
TEST_F(UiDump, ACanvasTextScaleGrowsEachTextAsFarAsItsBoxAllows) {
  struct Case {
    const char* name;
    const char* text;
    Vector2 size;
    float minGrowth, maxGrowth;  // of the letters' height
  };
  const Case cases[] = {
      {"Roomy", "DRAW!", {200, 100}, 1.25f, 1.35f},
      {"Tight", "DRAW!", {50, 100}, 1.05f, 1.2f},
      {"Low", "DRAW!", {200, 16}, 1.0f, 1.15f},
      {"Wrapped", "Drag up anywhere, let go on a target", {200, 100}, 1.0f, 1.12f},
      {"NoBox", "Welcome to Dry Gulch!", {0, 0}, 1.0f, 1.0f},
  };
  std::vector<Text*> texts;
  for (const Case& c : cases) {
    Text* text = Element(c.name, {.size = c.size})->AddComponent<Text>();
    text->text = c.text;
    text->alignment = TextAnchor::MiddleCenter;
    texts.push_back(text);
  }
  auto inks = [&] {
    Frame();
    std::vector<std::array<int, 4>> out;
    for (const std::string& line : DumpUi(world)) {
      std::array<int, 4> ink{};
      const size_t at = line.find(" ink=");
      EXPECT_NE(at, std::string::npos) << line;
      if (at != std::string::npos) std::sscanf(line.c_str() + at, " ink=%d,%d %dx%d", &ink[0], &ink[1], &ink[2], &ink[3]);
      out.push_back(ink);
    }
    return out;
  };
  const auto normal = inks();
  canvas->textScale = 1.3f;
  const auto large = inks();
  ASSERT_EQ(normal.size(), std::size(cases));
  ASSERT_EQ(large.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const float growth = static_cast<float>(large[i][3]) / static_cast<float>(normal[i][3]);
    EXPECT_GE(growth, c.minGrowth);
    EXPECT_LE(growth, c.maxGrowth);
    if (c.size.x > 0.0f) EXPECT_LE(large[i][2], static_cast<int>(c.size.x));
  }
}

}  // namespace
