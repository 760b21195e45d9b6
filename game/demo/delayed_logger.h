#pragma once
// Demo component: from Start, a routine waits `delay` seconds of game time, then logs
// "DelayedLogger <object name>: <message>".
#include <string>

#include "engine/content/content_friend.h"
#include "engine/core/component.h"

namespace demo {

class DelayedLogger : public engine::Component {
 public:
  void Start() override;
  bool done() const { return m_done; }

 private:
  DUEL_CONTENT_FRIEND(DelayedLogger);
  engine::Coroutine Run();

  float m_delay = 1.0f;  // s
  std::string m_message;
  bool m_done = false;
};

}  // namespace demo
