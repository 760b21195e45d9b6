#include "engine/audio/audio_listener.h"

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
