#pragma once
// The on-screen log window: every log line of the game in a window drawn with the immediate-mode GUI, coloured
// by severity, with "Clear" and a "Collapse" switch that hides a line equal to the one just before it. Its key
// (back-quote) shows and hides it; it starts hidden unless `showAtStart` is set, and covers the upper part of
// the screen only, so presses below it reach the game. It keeps the newest MAX_LOGS lines.
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/key_code.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect.h"

namespace Corvane::Controlling::Core::Debugging {

class screenConsole final : public engine::Component {
 public:
  static constexpr size_t MAX_LOGS = 1000;
  static constexpr int WINDOW_ID = 123456;
  static constexpr int margin = 20;

  struct Log {
    std::string message;
    std::string stackTrace;  // kept, not shown
    engine::LogType type = engine::LogType::Log;
    engine::GUIContent label;  // built once, so drawing copies nothing
  };

  engine::KeyCode toggleKey = engine::KeyCode::BackQuote;
  bool showAtStart = false;
  std::deque<Log> logs;
  engine::Vector2 scrollPosition{0.0f, 0.0f};
  bool show = false;
  bool collapse = false;
  engine::Rect windowRect;
  engine::Rect titleBarRect{0, 0, 10000, 20};
  engine::GUIContent clearLabel{"Clear", "Clear the contents of the console."};
  engine::GUIContent collapseLabel{"Collapse", "Hide repeated messages."};

  static engine::Color ColorOf(engine::LogType type);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
  void ToggleConsole();

 private:
  void Unsubscribe();
  void DrawWindow(int id);
  int m_subscription = 0;
};

}  // namespace Corvane::Controlling::Core::Debugging
