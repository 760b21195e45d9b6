#pragma once
// The GUI backend of headless runs and tests: records what each frame's GUI calls asked for, runs window
// contents, and returns defaults unless a click was scripted. The record holds the latest frame only: the
// first call of a new frame (by the game clock's frame count) starts it afresh.
#include <string>
#include <vector>

#include "engine/ui/gui.h"

namespace engine {

class GuiRecorder final : public GuiBackend {
 public:
  enum class Kind { Window, Label, Button, Toggle };
  struct Element {
    Kind kind;
    std::string text;
    Color color;
    int windowId = 0;     // window the element is in (its own id for a window)
    bool value = false;   // a toggle's value as drawn
    bool dragHandle = false;  // a window that declared a drag handle
  };

  // The process-wide recorder (the default backend).
  static GuiRecorder& Instance();

  const std::vector<Element>& elements() const { return m_elements; }
  std::vector<std::string> Labels() const;                 // label texts of the latest frame, in order
  const Element* Find(Kind kind, std::string_view text) const;
  void Clear();

  // The next Button or Toggle call with this text reports a click (a toggle returns the flipped value).
  void ClickNext(std::string text) { m_clicks.push_back(std::move(text)); }
  // The next Window call with this id returns this rectangle, as if the user had dragged it there.
  void MoveWindowNext(int id, const Rect& rect);

  Rect Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& draw) override;
  void DragWindow(const Rect& handle) override;
  Vector2 BeginScrollView(const Vector2& scrollPosition) override { NewFrameCheck(); return scrollPosition; }
  void EndScrollView() override {}
  void BeginHorizontal() override {}
  void EndHorizontal() override {}
  void Label(const GUIContent& content, const Color& color, GUILayoutOptions options) override;
  bool Button(const GUIContent& content, const Color& color, GUILayoutOptions options) override;
  bool Toggle(bool value, const GUIContent& content, const Color& color, GUILayoutOptions options) override;

 private:
  void NewFrameCheck();
  bool TakeClick(const std::string& text);

  std::vector<Element> m_elements;
  std::vector<std::string> m_clicks;
  std::vector<std::pair<int, Rect>> m_moves;
  int64_t m_frame = -1;
  int m_window = 0;
  size_t m_windowElement = 0;
};

}  // namespace engine
