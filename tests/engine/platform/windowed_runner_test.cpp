/*
 * Checks what the windowed runner and Window::Open do when no display can be reached: they report
 * NoDisplay with a message, and no frame runs. Both tests hold a NoDisplay guard, which changes
 * the process environment and restores it on leaving the test.
 */
#include "engine/platform/windowed_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/render_system.h"

using namespace engine;

namespace {

// Takes the display away for one test (X11 without DISPLAY cannot open anything), then puts it back.
class NoDisplay {
 public:
  NoDisplay() {
    Save("DISPLAY", m_display);
    Save("WAYLAND_DISPLAY", m_wayland);
    Save("SDL_VIDEODRIVER", m_driver);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming the driver keeps SDL from picking another one that needs no X11 display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~NoDisplay() {
    Restore("DISPLAY", m_display);
    Restore("WAYLAND_DISPLAY", m_wayland);
    Restore("SDL_VIDEODRIVER", m_driver);
  }

 private:
  static void Save(const char* name, std::optional<std::string>& slot) {
    // The value is copied because setenv and unsetenv may invalidate the pointer. An unset
    // variable leaves the slot empty, which Restore tells apart from one set to "".
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot)
      setenv(name, slot->c_str(), 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> m_display, m_wayland, m_driver;
};

TEST(WindowedRunner, WithoutADisplayItSaysSoAndRunsNothing) {
  // Declared first so that it is destroyed last, after the runner and the world are gone.
  NoDisplay noDisplay;
  World world;
  WindowedRunner::Options options;
  options.frames = 3;
  WindowedRunner runner(world, options);
  bool stepped = false;
  runner.SetBeforeFrame([&](int64_t) { stepped = true; });
  WindowedRunner::Result r = runner.Run();
  EXPECT_EQ(r.status, WindowedRunner::Status::NoDisplay);
  EXPECT_EQ(r.message, "no display available; run with --headless");
  EXPECT_EQ(r.frames, 0);
  EXPECT_FALSE(stepped);
  EXPECT_FALSE(runner.isOpen());
  RenderSystem* render = world.GetSystem<RenderSystem>();
  EXPECT_TRUE(render == nullptr || render->device() == nullptr);
}

TEST(Window, OpenWithoutADisplayIsNoDisplay) {
  NoDisplay noDisplay;
  WindowResult result;
  EXPECT_EQ(Window::Open({}, result), nullptr);
  EXPECT_EQ(result.status, WindowStatus::NoDisplay);
  EXPECT_EQ(result.message, kNoDisplayMessage);
}

}  // namespace
