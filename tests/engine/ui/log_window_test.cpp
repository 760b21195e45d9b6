/*
 * Checks the in-game log window: the back quote key shows and hides it, warnings have their own
 * colour and the number of kept lines is limited. Key events are queued on a scripted input
 * backend, a world step handles them, and the GUI recorder shows what was drawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/gui_recorder.h"
#include "engine/ui/log_window.h"

using namespace engine;

namespace {

TEST(LogWindow, BackQuoteTogglesItAndItShowsTheLatestLinesInTheirColours) {
  Time::Reset();
  World world;
  auto input = std::make_shared<ScriptedInputBackend>();
  world.AddSystem<InputSystem>(input);
  auto* window = world.AddSystem<LogWindowSystem>();
  GuiRecorder::Instance().Clear();

  // Both lines are logged while the window is hidden and must still appear once it opens, so
  // gathering lines cannot depend on its being visible.
  Log::Message("plain line");
  Log::Warning("careful");
  world.Step(1 / 60.f);
  EXPECT_FALSE(window->visible());
  EXPECT_EQ(GuiRecorder::Instance().Find(GuiRecorder::Kind::Label, "plain line"), nullptr) << "hidden: nothing drawn";

  input->Enqueue(InputEvent::Key(InputEventType::KeyDown, KeyCode::BackQuote));
  world.Step(1 / 60.f);
  EXPECT_TRUE(window->visible());
  const auto* plain = GuiRecorder::Instance().Find(GuiRecorder::Kind::Label, "plain line");
  const auto* warning = GuiRecorder::Instance().Find(GuiRecorder::Kind::Label, "careful");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(plain->color, Color::White());
  EXPECT_EQ(warning->color, Color::Yellow());

  // The key is released first so that the next KeyDown is a new press. Both events are handled in
  // one step, and only the press switches the window.
  input->Enqueue(InputEvent::Key(InputEventType::KeyUp, KeyCode::BackQuote));
  input->Enqueue(InputEvent::Key(InputEventType::KeyDown, KeyCode::BackQuote));
  world.Step(1 / 60.f);
  EXPECT_FALSE(window->visible());
}

TEST(LogWindow, KeepsOnlyTheNewestLines) {
  LogWindowSystem window;
  for (size_t i = 0; i < LogWindowSystem::MAX_LINES + 5; ++i) Log::Message("line " + std::to_string(i));
  ASSERT_EQ(window.lines().size(), LogWindowSystem::MAX_LINES);
  EXPECT_EQ(window.lines().front().message, "line 5");
}

}  // namespace
