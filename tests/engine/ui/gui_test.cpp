/*
 * Checks the immediate-mode GUI calls from both ends: without a backend they go to a recorder that
 * tests can read and script, and with one installed they go to that backend instead. A small panel
 * component draws the same window at each world step and stores what the calls return. Scripted
 * clicks and moves are queued before a step and show up afterwards in the panel's fields. Backend
 * and recorder are shared by the whole process, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_recorder.h"

using namespace engine;

namespace {

// A small log window like the developer tools draw, run from OnGUI.
class Panel : public Component {
 public:
  std::vector<std::pair<std::string, Color>> lines;
  Rect windowRect{20, 20, 680, 1240};
  bool collapse = false;
  int clears = 0;
  void OnGUI() override {
    // The returned rectangle must be stored, because that is how a moved window reaches the caller
    // and is passed in again next frame. The number identifies the window and is what
    // MoveWindowNext refers to.
    windowRect = GUI::Window(123456, windowRect, "Console", [this](int) { DrawContents(); });
  }
  void DrawContents() {
    GUI::BeginScrollView({0, 0});
    for (const auto& [text, colour] : lines) {
      GUI::contentColor = colour;
      GUI::Label(text);
    }
    GUI::EndScrollView();
    // The content colour is shared state that stays set after the loop. Without this the button
    // and toggle would take the colour of the last line.
    GUI::contentColor = Color::White();
    GUI::BeginHorizontal();
    if (GUI::Button(GUIContent("Clear", "Clear the contents of the console."))) ++clears;
    // The toggle keeps no state for the caller: it takes the present value and returns the new
    // one, so the result has to be written back.
    collapse = GUI::Toggle(collapse, GUIContent("Collapse", "Hide repeated messages."), {GUI::ExpandWidth(false)});
    GUI::EndHorizontal();
    GUI::DragWindow(Rect(0, 0, 10000, 20));
  }
};

class GuiFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // No backend means that the calls go to the recorder. Clearing it as well drops elements left
    // from an earlier test.
    GUI::SetBackend(nullptr);
    GuiRecorder::Instance().Clear();
    panel = world.CreateGameObject("Panel")->AddComponent<Panel>();
    panel->lines = {{"first", Color::White()}, {"careful", Color::Yellow()}};
  }
  World world;
  Panel* panel = nullptr;
  GuiRecorder& rec = GuiRecorder::Instance();
};

TEST_F(GuiFacade, HeadlessCallsRunTheWindowAndRecordLabelsInTheirColours) {
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(rec.Labels(), (std::vector<std::string>{"first", "careful"}));
  const auto* careful = rec.Find(GuiRecorder::Kind::Label, "careful");
  ASSERT_NE(careful, nullptr);
  EXPECT_EQ(careful->color, Color::Yellow());
  // The label is recorded with the id of the window in whose draw function it was made.
  EXPECT_EQ(careful->windowId, 123456);
  const auto* window = rec.Find(GuiRecorder::Kind::Window, "Console");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->dragHandle);
  EXPECT_EQ(panel->windowRect, Rect(20, 20, 680, 1240)) << "no drag: the same rectangle";
  EXPECT_EQ(panel->clears, 0);
  EXPECT_FALSE(panel->collapse);
}

TEST_F(GuiFacade, TheRecordHoldsOnlyTheLatestFrame) {
  world.Step(1.0f / 60.0f);
  panel->lines.pop_back();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(rec.Labels(), (std::vector<std::string>{"first"}));
}

TEST_F(GuiFacade, ScriptedClicksAndDragsReachTheCaller) {
  // These three are only queued here; the next step uses them up while the panel draws.
  rec.ClickNext("Clear");
  rec.ClickNext("Collapse");
  rec.MoveWindowNext(123456, Rect(100, 50, 680, 1240));
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(panel->clears, 1);
  EXPECT_TRUE(panel->collapse);
  EXPECT_EQ(panel->windowRect, Rect(100, 50, 680, 1240));
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(panel->clears, 1) << "a scripted click happens once";
  // The click on the toggle is not repeated either. It stays on because the panel passes its
  // stored value back in; a second click would have turned it off.
  EXPECT_TRUE(panel->collapse);
  const auto* toggle = rec.Find(GuiRecorder::Kind::Toggle, "Collapse");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->value);
}

TEST_F(GuiFacade, AnInstalledBackendTakesTheCalls) {
  struct Counting : GuiBackend {
    int labels = 0;
    Rect Window(int id, const Rect& r, std::string_view, const std::function<void(int)>& draw) override {
      draw(id);
      // Shifting the window by 1 makes the backend's answer visible to the test: the panel must
      // end at x = 21 instead of 20.
      return {r.x + 1, r.y, r.width, r.height};
    }
    void DragWindow(const Rect&) override {}
    Vector2 BeginScrollView(const Vector2& p) override { return p; }
    void EndScrollView() override {}
    void BeginHorizontal() override {}
    void EndHorizontal() override {}
    void Label(const GUIContent&, const Color&, GUILayoutOptions) override { ++labels; }
    bool Button(const GUIContent&, const Color&, GUILayoutOptions) override { return false; }
    bool Toggle(bool v, const GUIContent&, const Color&, GUILayoutOptions) override { return v; }
  };
  // Shared ownership keeps the counter readable after the backend has been taken out below.
  auto counting = std::make_shared<Counting>();
  GUI::SetBackend(counting);
  world.Step(1.0f / 60.0f);
  // The backend is global and would otherwise stay in place for whatever runs next.
  GUI::SetBackend(nullptr);
  EXPECT_EQ(counting->labels, 2);
  EXPECT_EQ(panel->windowRect.x, 21.0f);
  // The calls go to one place only, so with a backend installed nothing is recorded.
  EXPECT_TRUE(rec.elements().empty());
}

}  // namespace
