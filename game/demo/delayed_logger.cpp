/*
 * Start launches a coroutine that waits, writes one message at the chosen level and ends.
 */
#include "game/demo/delayed_logger.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"

namespace demo {

void DelayedLogger::Start() { StartCoroutine(Run()); }

engine::Coroutine DelayedLogger::Run() {
  co_await engine::WaitForSeconds(m_delay);
  engine::Log::Write(m_level, "DelayedLogger " + name() + ": " + m_message);
  // Set after the write, so done() being true means the message has been logged.
  m_done = true;
}

}  // namespace demo

ENGINE_REGISTER_COMPONENT(demo::DelayedLogger, "DelayedLogger", [](engine::TypeBuilder<demo::DelayedLogger>& t) {
  // A setter rather than a plain field, so that a negative delay becomes 0: -2 waits no time.
  t.Setter("delay",
           [](demo::DelayedLogger& d, float seconds) { d.m_delay = seconds < 0 ? 0 : seconds; })
      .Required()
      .Field("message", &demo::DelayedLogger::m_message)
      .Required()
      .Field("level", &demo::DelayedLogger::m_level);
});

ENGINE_REGISTER_ENUM(engine::LogType, "DelayedLoggerLevel",
                   {{"plain", engine::LogType::Log}, {"warning", engine::LogType::Warning}, {"error", engine::LogType::Error}});
