/*
 * Keeps the latest log messages and draws them in a window while it is visible. Messages are
 * collected from construction on, hidden or not, so opening the window shows what came before.
 */
#include "engine/ui/log_window.h"

#include "engine/input/input.h"
#include "engine/ui/gui.h"

namespace engine {
namespace {
Color ColorOf(LogType type) {
  switch (type) {
    case LogType::Log: return Color::White();
    case LogType::Debug: return Color(0.6f, 0.6f, 0.6f, 1.0f);
    case LogType::Warning: return Color::Yellow();
    case LogType::Error:
    case LogType::Exception:
    case LogType::Assert: return Color(1.0f, 0.35f, 0.3f, 1.0f);
  }
  return Color::White();
}
}  // namespace

LogWindowSystem::LogWindowSystem() {
  // The callback holds this object's address, so the destructor must end the subscription before
  // the lines go away.
  m_subscription = Log::Subscribe([this](const std::string& message, const std::string& stack, LogType type) {
    m_lines.push_back(LogLine{message, stack, type});
    // The 201st message pushes out the oldest one.
    if (m_lines.size() > MAX_LINES) m_lines.pop_front();
  });
}

LogWindowSystem::~LogWindowSystem() { Log::Unsubscribe(m_subscription); }

void LogWindowSystem::OnInput(World&) {
  if (Input::GetKeyDown(KeyCode::BackQuote)) m_visible = !m_visible;
}

void LogWindowSystem::OnGUI(World&) {
  if (!m_visible) return;
  m_rect = GUI::Window(0x106, m_rect, "Log", [this](int) {
    m_scroll = GUI::BeginScrollView(m_scroll);
    // The content colour is shared GUI state, so it is put back after the last line.
    Color previous = GUI::contentColor;
    for (const LogLine& line : m_lines) {
      GUI::contentColor = ColorOf(line.type);
      GUI::Label(GUIContent(line.message, line.stackTrace));
    }
    GUI::contentColor = previous;
    GUI::EndScrollView();
    GUI::DragWindow();
  });
}

}  // namespace engine
