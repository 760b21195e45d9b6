/*
 * Start launches an endless coroutine that logs the object's world height, then waits, so the
 * first line appears without a delay.
 */
#include "game/demo/height_logger.h"

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace demo {

void HeightLogger::Start() { StartCoroutine(Run()); }

engine::Coroutine HeightLogger::Run() {
  for (;;) {
    engine::Log::Message(fmt::format("{} at height {:.2f}", name(), transform().position().y));
    // A zero or negative interval falls back to half a second, so the loop keeps a real pause.
    co_await engine::WaitForSeconds(interval > 0.0f ? interval : 0.5f);
  }
}

}  // namespace demo

ENGINE_REGISTER_COMPONENT(demo::HeightLogger, "HeightLogger", [](engine::TypeBuilder<demo::HeightLogger>& t) {
  t.Field("interval", &demo::HeightLogger::interval);
});
