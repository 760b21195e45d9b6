/*
 * Writes an animation event's text to the log with a prefix and the object's name, as a registered
 * operation.
 */
#include "engine/anim/animation_event_logger.h"

#include "engine/core/operations.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void AnimationEventLogger::LogEvent(const std::string& text) {
  Log::Message(prefix + ": " + text + " (" + gameObject().name() + ")");
}

}  // namespace engine

ENGINE_REGISTER_OPERATION(engine::AnimationEventLogger, LogEvent);
