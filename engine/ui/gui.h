#pragma once
// Immediate-mode GUI for developer tools, called from a component's OnGUI: windows at a rectangle (pixels,
// origin top-left, y down) that return where they were dragged to, scroll views, labels drawn in the content
// colour, buttons and toggles laid out one under the other (or side by side between BeginHorizontal and
// EndHorizontal). While a Dear ImGui frame is open the calls draw through it; otherwise they go to a recorder
// that returns defaults (the rectangle given, false, the value given) unless a test scripts a click.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/rect.h"

namespace engine {

struct GUIContent {
  std::string text;
  std::string tooltip;
  GUIContent() = default;
  GUIContent(const char* t) : text(t) {}
  GUIContent(std::string t, std::string tip = {}) : text(std::move(t)), tooltip(std::move(tip)) {}
};

struct GUILayoutOption {
  enum class Kind { ExpandWidth, ExpandHeight, Width, Height };
  Kind kind;
  float value;
};
using GUILayoutOptions = std::initializer_list<GUILayoutOption>;

// What the GUI calls turn into (Dear ImGui, or the recorder).
class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  virtual Rect Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& draw) = 0;
  virtual void DragWindow(const Rect& handle) = 0;
  virtual Vector2 BeginScrollView(const Vector2& scrollPosition) = 0;
  virtual void EndScrollView() = 0;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
  virtual void Label(const GUIContent& content, const Color& color, GUILayoutOptions options) = 0;
  virtual bool Button(const GUIContent& content, const Color& color, GUILayoutOptions options) = 0;
  virtual bool Toggle(bool value, const GUIContent& content, const Color& color, GUILayoutOptions options) = 0;
};

class GUI {
 public:
  static inline Color contentColor = Color::White();  // text colour of the next elements

  // Draws window `id` at `rect` with `draw(id)` inside; returns its rectangle after this frame's dragging.
  static Rect Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& draw) {
    return Backend().Window(id, rect, title, draw);
  }
  // Inside a window's draw: the window can be dragged by `handle` (window space; the title bar here).
  static void DragWindow(const Rect& handle = Rect(0, 0, 10000, 20)) { Backend().DragWindow(handle); }
  static Vector2 BeginScrollView(const Vector2& scrollPosition) { return Backend().BeginScrollView(scrollPosition); }
  static void EndScrollView() { Backend().EndScrollView(); }
  static void BeginHorizontal() { Backend().BeginHorizontal(); }
  static void EndHorizontal() { Backend().EndHorizontal(); }
  static void Label(const GUIContent& content, GUILayoutOptions options = {}) {
    Backend().Label(content, contentColor, options);
  }
  static bool Button(const GUIContent& content, GUILayoutOptions options = {}) {
    return Backend().Button(content, contentColor, options);
  }
  static bool Toggle(bool value, const GUIContent& content, GUILayoutOptions options = {}) {
    return Backend().Toggle(value, content, contentColor, options);
  }

  static GUILayoutOption ExpandWidth(bool expand) { return {GUILayoutOption::Kind::ExpandWidth, expand ? 1.0f : 0.0f}; }
  static GUILayoutOption ExpandHeight(bool expand) { return {GUILayoutOption::Kind::ExpandHeight, expand ? 1.0f : 0.0f}; }
  static GUILayoutOption Width(float w) { return {GUILayoutOption::Kind::Width, w}; }
  static GUILayoutOption Height(float h) { return {GUILayoutOption::Kind::Height, h}; }

  // The backend in use: one set with SetBackend, else Dear ImGui while an ImGui frame is open, else the
  // process-wide recorder.
  static GuiBackend& Backend();
  // nullptr goes back to the automatic choice.
  static void SetBackend(std::shared_ptr<GuiBackend> backend);
};

}  // namespace engine
