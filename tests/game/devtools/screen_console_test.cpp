/*
 * Drives the log window in a world stepped frame by frame, feeding it scripted key events and log
 * messages, and compares what the GUI recorder captured with what should be on screen. Log calls
 * fill the window's list as they are made, while keys, clicks and drags are queued and take effect
 * in a later frame. So each test logs or queues first, steps, and only then looks at the drawing.
 * Time, input, screen and recorder are shared by the whole process, so the fixture resets them
 * around the tests.
 */
#include "game/devtools/screen_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/gui_recorder.h"

namespace {

using Corvane::Controlling::Core::Debugging::screenConsole;
using engine::Color;
using engine::GuiRecorder;

class ScreenConsoleWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::ResetState();
    engine::Screen::Reset();
    world.MakeCurrent();
    world.AddSystem<engine::InputSystem>(input);
    window = world.CreateGameObject("LogWindow")->AddComponent<screenConsole>();
    // Cleared last, so a test starts with nothing recorded by an earlier one or by the setup
    // itself.
    GuiRecorder::Instance().Clear();
  }
  void TearDown() override {
    for (engine::GameObject* root : world.roots()) world.DestroyImmediate(root);
    engine::Input::ResetState();
  }

  void Frame() { world.Step(1.0f / 60.0f); }
  // Press and release go in separate frames, so the key is up again on return and a second call
  // counts as a new press.
  void PressToggleKey() {
    input->Enqueue(engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::BackQuote));
    Frame();
    input->Enqueue(engine::InputEvent::Key(engine::InputEventType::KeyUp, engine::KeyCode::BackQuote));
    Frame();
  }
  // The lines drawn in the latest frame, each with its colour.
  std::vector<std::pair<std::string, Color>> Drawn() const {
    // Filtering by window id keeps out labels drawn elsewhere; the order of drawing is kept, which
    // the exact list comparisons rely on.
    std::vector<std::pair<std::string, Color>> lines;
    for (const auto& e : GuiRecorder::Instance().elements())
      if (e.kind == GuiRecorder::Kind::Label && e.windowId == screenConsole::WINDOW_ID) lines.emplace_back(e.text, e.color);
    return lines;
  }
  // Sets the flag directly, without the key; the frame is needed before there is anything to read
  // back.
  void ShowIt() {
    window->show = true;
    Frame();
  }

  engine::World world;
  // Shared with the input system, so events queued here are the ones the world reads.
  std::shared_ptr<engine::ScriptedInputBackend> input = std::make_shared<engine::ScriptedInputBackend>();
  screenConsole* window = nullptr;
};

TEST_F(ScreenConsoleWorld, StartsHiddenAndItsKeyShowsLinesLoggedMeanwhile) {
  engine::Log::Message("before");
  Frame();
  EXPECT_FALSE(window->show);
  EXPECT_EQ(GuiRecorder::Instance().Find(GuiRecorder::Kind::Window, "Console"), nullptr) << "nothing drawn";
  PressToggleKey();
  ASSERT_TRUE(window->show);
  auto lines = Drawn();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().first, "before");
  const auto* drawnWindow = GuiRecorder::Instance().Find(GuiRecorder::Kind::Window, "Console");
  ASSERT_NE(drawnWindow, nullptr);
  EXPECT_TRUE(drawnWindow->dragHandle) << "the window is draggable";
  PressToggleKey();
  EXPECT_FALSE(window->show);
}

TEST_F(ScreenConsoleWorld, WhileATextFieldHasFocusItsKeyIsTyping) {
  // Stands in for a text field: the same address takes the focus and gives it back.
  int field = 0;
  engine::Input::State().SetTextFocus(&field, true);
  PressToggleKey();
  EXPECT_FALSE(window->show);
  engine::Input::State().SetTextFocus(&field, false);
  Frame();
  PressToggleKey();
  EXPECT_TRUE(window->show);
}

TEST_F(ScreenConsoleWorld, ColoursBySeverityAndCollapsesNeighboursOnly) {
  ShowIt();
  // Any line captured earlier would break the exact comparisons below.
  window->logs.clear();
  engine::Log::Warning("careful");
  engine::Log::Warning("careful");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  engine::Log::Write(engine::LogType::Exception, "thrown");
  // The two "a" lines are not neighbours, so both survive: eight lines collapse to six, where
  // dropping every duplicate would leave five.
  engine::Log::Message("a");
  engine::Log::Message("b");
  engine::Log::Message("a");
  using P = std::pair<std::string, Color>;
  const Color yellow = Color::Yellow(), red = Color::Red(), white = Color::White();

  Frame();
  EXPECT_EQ(Drawn(), (std::vector<P>{{"careful", yellow}, {"careful", yellow}, {"careful", yellow}, {"broken", red},
                                     {"thrown", red}, {"a", white}, {"b", white}, {"a", white}}));
  GuiRecorder::Instance().ClickNext("Collapse");
  Frame();
  EXPECT_TRUE(window->collapse);
  // The click flips the flag during the previous frame; this one draws the whole list with it
  // already set.
  Frame();
  EXPECT_EQ(Drawn(), (std::vector<P>{{"careful", yellow}, {"broken", red}, {"thrown", red}, {"a", white},
                                     {"b", white}, {"a", white}}));
  EXPECT_EQ(engine::GUI::contentColor, white) << "the colour is put back after the list";
}

TEST_F(ScreenConsoleWorld, ClearEmptiesItAndLaterLinesShow) {
  ShowIt();
  engine::Log::Message("old");
  GuiRecorder::Instance().ClickNext("Clear");
  Frame();
  EXPECT_TRUE(window->logs.empty());
  engine::Log::Message("new");
  Frame();
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_EQ(Drawn().front().first, "new");
}

TEST_F(ScreenConsoleWorld, DisabledByToggleConsoleItCapturesNothing) {
  window->ToggleConsole();
  EXPECT_FALSE(window->enabled());
  engine::Log::Message("while off");
  window->ToggleConsole();
  engine::Log::Message("back on");
  ShowIt();
  std::vector<std::string> texts;
  for (const auto& [text, colour] : Drawn()) texts.push_back(text);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "while off"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "back on"), 1);
}

TEST_F(ScreenConsoleWorld, KeepsTheNewestLinesAndStaysWhereItWasDragged) {
  for (size_t i = 0; i < screenConsole::MAX_LOGS + 5; ++i) engine::Log::Message("line " + std::to_string(i));
  ASSERT_EQ(window->logs.size(), screenConsole::MAX_LOGS);
  EXPECT_EQ(window->logs.front().message, "line 5");

  const engine::Rect start = window->windowRect;
  EXPECT_LT(start.y + start.height, static_cast<float>(engine::Screen::height()) / 2)
      << "the lower part of the screen stays free for the game";
  GuiRecorder::Instance().MoveWindowNext(screenConsole::WINDOW_ID, engine::Rect(100, 300, start.width, start.height));
  ShowIt();
  // A second frame, with no move queued, shows that the new position lasts.
  Frame();
  EXPECT_EQ(window->windowRect.x, 100);
  EXPECT_EQ(window->windowRect.y, 300);
}

}  // namespace
