#include "engine/haptics/log_haptics_backend.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void LogHapticsBackend::Play(HapticKind kind) {
  if (kind == HapticKind::None) return;  // nothing perceptible, so nothing to show
  Log::Message(std::string("Haptic: ") + HapticKindName(kind));
}

}  // namespace engine
