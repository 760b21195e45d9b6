#include "engine/platform/window.h"

#include <SDL.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/log.h"

namespace engine {
namespace {

void RequestContext(GlFlavor flavor) {
  SDL_GL_ResetAttributes();
  if (flavor == GlFlavor::Desktop33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL falls back to drivers without a screen (offscreen, dummy) when nothing else works. Nobody would see
// such a window, so that counts as no display, unless SDL_VIDEODRIVER asked for that driver by name (an
// off-screen run on purpose).
bool HasScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && std::string(asked).find(name) != std::string::npos;
}

bool StartVideo() {
#ifndef __EMSCRIPTEN__
  // Without a Wayland session SDL's Wayland probe only prints noise about XDG_RUNTIME_DIR; skip it.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  if (HasScreen()) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return false;
}

// Video started by a probe and not yet taken over by a window. The window that follows uses it: starting video
// again would connect to the display and load the input method's tables a second time.
bool g_probedVideo = false;

// SDL reads the class name from the environment when the video driver starts; a value the user set wins. Once
// set, a second call changes nothing (no write to the environment).
void SetClassName(const std::string& className) {
  if (className.empty()) return;
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
    if (!SDL_getenv(name)) SDL_setenv(name, className.c_str(), 0);
}

void SetIcon(SDL_Window* window, const WindowOptions& options) {
  const size_t n = static_cast<size_t>(options.iconSize) * static_cast<size_t>(options.iconSize) * 4;
  if (options.iconSize <= 0 || options.iconRgba.size() != n) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(options.iconRgba.data()),
                                                         options.iconSize, options.iconSize, 32,
                                                         options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

void SetWindowClassEnvironment(const std::string& className) { SetClassName(className); }

WindowResult ProbeDisplay(const std::string& className) {
  if (g_probedVideo) return {};
  SetClassName(className);
  if (!StartVideo()) return {WindowStatus::NoDisplay, kNoDisplayMessage};
  g_probedVideo = true;
  return {};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, WindowResult& result) {
  result = {};
  SetClassName(options.className);
  if (g_probedVideo) {
    g_probedVideo = false;  // the window's destructor ends what the probe started
  } else if (!StartVideo()) {
    result = {WindowStatus::NoDisplay, kNoDisplayMessage};
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are mapped by the input backend
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = options.width, height = options.height;
  bool glesOnly = options.glesOnly;
#ifdef __EMSCRIPTEN__
  // The page's style sizes the canvas (the viewport, portrait); a resizable window takes that size in points
  // and follows it, with the device pixel ratio for the drawable. Full screen needs a tap, which the page asks.
  // WebGL 2 is OpenGL ES 3.0.
  flags = (flags | SDL_WINDOW_RESIZABLE) & ~Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
  glesOnly = true;
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssWidth >= 1 && cssHeight >= 1) {
    width = int(cssWidth);
    height = int(cssHeight);
  }
#endif
  std::string failures;
  for (GlFlavor flavor : {GlFlavor::Desktop33, GlFlavor::Es30}) {
    if (glesOnly && flavor != GlFlavor::Es30) continue;
    RequestContext(flavor);
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
    if (!w->m_window) {
      failures += std::string(failures.empty() ? "" : "; ") + "window: " + SDL_GetError();
      continue;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (w->m_context) {
      w->m_flavor = flavor;
      break;
    }
    failures += std::string(failures.empty() ? "" : "; ") +
                (flavor == GlFlavor::Desktop33 ? "OpenGL 3.3 core: " : "OpenGL ES 3.0: ") + SDL_GetError();
    SDL_DestroyWindow(w->m_window);
    w->m_window = nullptr;
  }
  if (!w->m_context) {
    result = {WindowStatus::Failed, "cannot open a window with OpenGL 3.3 or OpenGL ES 3.0 (" + failures + ")"};
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->m_window, w->m_context);
  SetIcon(w->m_window, options);
  w->m_fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
#ifdef __EMSCRIPTEN__
  w->m_vsync = true;  // the browser draws at the display's refresh
#else
  w->SetVsync(options.vsync);
#endif
  return w;
}

Window::~Window() {
  if (m_context) SDL_GL_DeleteContext(m_context);
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2Int Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(m_window, &w, &h);
  return {w, h};
}

Vector2Int Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  return {w, h};
}

float Window::pixelsPerPoint() const {
  Vector2Int s = size(), d = drawableSize();
  return s.x > 0 ? float(d.x) / float(s.x) : 1.0f;
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    m_fullscreen = on;
  else
    Log::Warning(std::string("cannot switch full screen ") + (on ? "on" : "off") + ": " + SDL_GetError());
}

void Window::SetVsync(bool on) {
  // Adaptive vsync first (tears instead of halving the rate when a frame is late), then plain.
  if (on)
    m_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else
    m_vsync = SDL_GL_SetSwapInterval(0) != 0;
}

const char* Window::glslVersionLine() const {
  return m_flavor == GlFlavor::Es30 ? "#version 300 es" : "#version 330 core";
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

}  // namespace engine
