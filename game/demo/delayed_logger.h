#pragma once
// Demo component: from Start, a routine waits `delay` seconds of game time, then logs
// "DelayedLogger <object name>: <message>" as a plain line, a warning or an error (`level`), so a developer
// scene can show each kind of line in the log window.
#include <string>

#include "engine/content/content_friend.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace demo {

class DelayedLogger : public engine::Component {
 public:
  void Start() override;
  bool done() const { return m_done; }

 private:
  ENGINE_CONTENT_FRIEND(DelayedLogger);
  engine::Coroutine Run();

  float m_delay = 1.0f;  // s
  std::string m_message;
  engine::LogType m_level = engine::LogType::Log;
  bool m_done = false;
};

}  // namespace demo
