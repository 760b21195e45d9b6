#pragma once
// The Dear ImGui context of a window: its SDL backend, the engine's renderer of its draw data and the DejaVu
// fonts. Developer windows (log, console) use the interface font; canvases draw with the larger regular and
// bold fonts through draw lists. Fonts are baked at the screen's pixel density, so text stays sharp on
// high-DPI screens.
#include <memory>
#include <string>

union SDL_Event;
struct ImFont;
struct ImFontAtlas;

namespace engine {

class Window;
class GuiRenderer;

enum class GuiFontStyle { Interface, Regular, Bold, Mono };

class GuiContext {
 public:
  // nullptr with the reason in `error`; missing font files only cost a warning (the built-in font is used).
  static std::unique_ptr<GuiContext> Create(Window& window, std::string& error);
  // Starts baking the fonts on a worker thread for a window of that density, so Create finds them ready;
  // Create bakes again if the window turns out to have another density.
  static void BakeFontsAhead(float pixelsPerPoint = 1.0f);
  ~GuiContext();
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  void ProcessEvent(const SDL_Event& event);
  void NewFrame();
  void Render();  // draws this frame's Dear ImGui output into the current framebuffer
  bool wantsPointer() const;   // the pointer is over a Dear ImGui window
  bool wantsKeyboard() const;  // a Dear ImGui text field has the keyboard
  // How Create came by the interface's shader programs.
  int programsFromCache() const;
  int programsCompiled() const;

 private:
  GuiContext();
  std::unique_ptr<ImFontAtlas> m_atlas;  // the context's fonts; Dear ImGui does not own an atlas it was given
  std::unique_ptr<GuiRenderer> m_renderer;
  bool m_sdlInit = false;
};

// The loaded font of a style, nullptr without a GUI context.
ImFont* GuiFont(GuiFontStyle style);
// The window's font, or without a window the same face baked for measuring text (widths scale with the size
// asked for, so any bake measures alike).
ImFont* GuiMeasuringFont(GuiFontStyle style);
// Size in pixels the style was baked at (text drawn at other sizes is scaled from it).
float GuiFontPixelSize(GuiFontStyle style);

}  // namespace engine
