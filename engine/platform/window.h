#pragma once
// The game's SDL window with its OpenGL context: OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0.
// Sizes come in two units: the window's size in points (what the desktop lays out) and the drawable size in
// pixels (what is rendered; larger on high-DPI screens).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl_renderer.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title;      // the application names its window
  std::string className;  // X11 WM_CLASS / Wayland app id; matches the desktop entry's StartupWMClass
  std::vector<uint8_t> iconRgba;  // icon pixels: R, G, B, A bytes, top row first; empty: no icon
  int iconSize = 0;               // width and height of the icon in pixels
  int width = 720;  // points; portrait by default
  int height = 1280;
  bool fullscreen = false;  // desktop-sized, borderless
  bool resizable = true;
  bool vsync = true;
  bool glesOnly = false;  // skip desktop OpenGL: tries the phone's API on a desktop
};

enum class WindowStatus { Ok, NoDisplay, Failed };

// What the app prints when there is no display to open a window on.
inline constexpr const char* kNoDisplayMessage = "no display available; run with --headless";

struct WindowResult {
  WindowStatus status = WindowStatus::Ok;
  std::string message;  // kNoDisplayMessage, or what failed and why
  bool ok() const { return status == WindowStatus::Ok; }
};

// Whether a window could be shown at all, asked before anything else starts (audio, content, log lines),
// so a machine without a display hears one line. Ok or NoDisplay with kNoDisplayMessage. When a display is
// there, video stays started for the next Window::Open, which then keeps `className` (the window class is
// fixed when video starts, so pass the one the window will ask for).
WindowResult ProbeDisplay(const std::string& className = "");

// Puts the window class in the environment, where the video driver reads it. The environment is not safe to
// change while another thread reads it (an audio driver opening its device does, through getenv), so a program
// that starts workers before its window calls this first; ProbeDisplay and Window::Open then find it set.
void SetWindowClassEnvironment(const std::string& className);

class Window {
 public:
  // nullptr with the reason in `result` when no window could be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, WindowResult& result);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Vector2Int size() const;          // points
  Vector2Int drawableSize() const;  // pixels
  float pixelsPerPoint() const;

  bool fullscreen() const { return m_fullscreen; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
  bool vsync() const { return m_vsync; }
  void SetVsync(bool on);

  GlFlavor flavor() const { return m_flavor; }
  const char* glslVersionLine() const;  // "#version 330 core" or "#version 300 es"
  void SwapBuffers();

  SDL_Window* sdlWindow() const { return m_window; }
  void* glContext() const { return m_context; }

 private:
  Window() = default;
  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  GlFlavor m_flavor = GlFlavor::Desktop33;
  bool m_fullscreen = false;
  bool m_vsync = false;
};

}  // namespace engine
