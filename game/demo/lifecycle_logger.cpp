/*
 * Passes each lifecycle hook's name to one shared writer, so the order of the log lines shows the
 * order in which the engine calls the hooks.
 */
#include "game/demo/lifecycle_logger.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"

namespace demo {

void LifecycleLogger::Awake() { Write("Awake"); }
void LifecycleLogger::OnEnable() { Write("OnEnable"); }
void LifecycleLogger::Start() { Write("Start"); }
void LifecycleLogger::OnDisable() { Write("OnDisable"); }
void LifecycleLogger::OnDestroy() { Write("OnDestroy"); }

void LifecycleLogger::Write(const char* hook) const {
  engine::Log::Message("LifecycleLogger " + name() + " " + hook);
}

}  // namespace demo

// The empty builder is deliberate: there are no fields to set.
ENGINE_REGISTER_COMPONENT(demo::LifecycleLogger, "LifecycleLogger", [](engine::TypeBuilder<demo::LifecycleLogger>&) {});
