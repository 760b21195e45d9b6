/*
 * Picks the backend that GUI calls go to and implements the recorder that stands in when no other
 * is available. Each recorded call first checks the frame count, so old elements are dropped
 * before the new one is added. Scripted clicks and window moves are kept apart from the elements
 * and wait across frames until a matching call uses them up.
 */
#include "engine/ui/gui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/gui_recorder.h"
#include "engine/ui/imgui_ui.h"

namespace engine {
namespace {
// A function-local static is built on first use, so static initialisers elsewhere may set a
// backend.
std::shared_ptr<GuiBackend>& Installed() {
  static std::shared_ptr<GuiBackend> backend;
  return backend;
}
}  // namespace

GuiBackend& GUI::Backend() {
  if (auto& b = Installed()) return *b;
  if (GuiBackend* imgui = ImGuiUi::GuiBackendIfFrameOpen()) return *imgui;
  return GuiRecorder::Instance();
}

void GUI::SetBackend(std::shared_ptr<GuiBackend> backend) { Installed() = std::move(backend); }

GuiRecorder& GuiRecorder::Instance() {
  static GuiRecorder recorder;
  return recorder;
}

void GuiRecorder::NewFrameCheck() {
  if (Time::FrameCount() == m_frame) return;
  m_frame = Time::FrameCount();
  m_elements.clear();
}

// Unlike a new frame, this also drops pending clicks and moves.
void GuiRecorder::Clear() {
  m_elements.clear();
  m_clicks.clear();
  m_moves.clear();
  m_frame = -1;
}

std::vector<std::string> GuiRecorder::Labels() const {
  std::vector<std::string> out;
  for (const auto& e : m_elements)
    if (e.kind == Kind::Label) out.push_back(e.text);
  return out;
}

// The pointer goes into m_elements, so the next recorded element or cleared frame can invalidate
// it.
const GuiRecorder::Element* GuiRecorder::Find(Kind kind, std::string_view text) const {
  for (const auto& e : m_elements)
    if (e.kind == kind && e.text == text) return &e;
  return nullptr;
}

void GuiRecorder::MoveWindowNext(int id, const Rect& rect) { m_moves.emplace_back(id, rect); }

bool GuiRecorder::TakeClick(const std::string& text) {
  auto it = std::find(m_clicks.begin(), m_clicks.end(), text);
  if (it == m_clicks.end()) return false;
  // Removes one entry only: scripting the same text twice clicks twice.
  m_clicks.erase(it);
  return true;
}

Rect GuiRecorder::Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& draw) {
  NewFrameCheck();
  int outer = m_window;
  m_window = id;
  // An index, not a pointer, because the contents drawn below can make the vector reallocate.
  m_windowElement = m_elements.size();
  m_elements.push_back({Kind::Window, std::string(title), Color::White(), id});
  if (draw) draw(id);
  // Elements recorded after a nested window belong to the outer one again.
  m_window = outer;
  for (auto it = m_moves.begin(); it != m_moves.end(); ++it) {
    if (it->first != id) continue;
    Rect moved = it->second;
    // Copied first, since erasing destroys the entry; returning at once avoids the invalidated
    // iterator.
    m_moves.erase(it);
    return moved;
  }
  return rect;
}

void GuiRecorder::DragWindow(const Rect&) {
  NewFrameCheck();
  if (m_windowElement < m_elements.size() && m_elements[m_windowElement].kind == Kind::Window)
    m_elements[m_windowElement].dragHandle = true;
}

void GuiRecorder::Label(const GUIContent& content, const Color& color, GUILayoutOptions) {
  NewFrameCheck();
  m_elements.push_back({Kind::Label, content.text, color, m_window});
}

bool GuiRecorder::Button(const GUIContent& content, const Color& color, GUILayoutOptions) {
  NewFrameCheck();
  m_elements.push_back({Kind::Button, content.text, color, m_window});
  return TakeClick(content.text);
}

bool GuiRecorder::Toggle(bool value, const GUIContent& content, const Color& color, GUILayoutOptions) {
  NewFrameCheck();
  // Records the value before any scripted click flips it.
  m_elements.push_back({Kind::Toggle, content.text, color, m_window, value});
  return TakeClick(content.text) ? !value : value;
}

}  // namespace engine
