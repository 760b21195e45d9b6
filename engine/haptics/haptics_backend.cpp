/*
 * Holds the one shared backend behind the static Haptics calls, creating a recording one on first
 * use, and implements that recorder.
 */
#include "engine/haptics/haptics_backend.h"

#include <string>

#include "engine/core/log.h"
#include "engine/haptics/null_haptics_backend.h"

namespace engine {
namespace {

std::shared_ptr<HapticsBackend>& Current() {
  static std::shared_ptr<HapticsBackend> backend = std::make_shared<NullHapticsBackend>();
  return backend;
}

}  // namespace

void NullHapticsBackend::Play(HapticKind kind) {
  // None is recorded too, though it is never logged.
  m_played.push_back(kind);
  if (kind != HapticKind::None) Log::Debug(std::string("Haptic: ") + HapticKindName(kind));
}

HapticsBackend& Haptics::Backend() { return *Current(); }

// Replacing the backend can end the old one's life, so don't keep a reference from Backend()
// across this call.
void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_shared<NullHapticsBackend>();
}

}  // namespace engine
