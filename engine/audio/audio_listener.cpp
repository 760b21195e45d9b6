#include "engine/audio/audio_listener.h"

#include "engine/content/type_registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioListener::SetVolume(float value) {
  s_volume.store(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
}

void AudioListener::ResetGlobals() {
  SetVolume(1.0f);
  SetPause(false);
}

}  // namespace engine

// No fields: the component only marks the object that hears.
ENGINE_REGISTER_COMPONENT(engine::AudioListener, "AudioListener", [](engine::TypeBuilder<engine::AudioListener>&) {});
