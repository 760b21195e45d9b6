#pragma once
// Desktop stand-in for a vibration motor: one log line per perceptible pulse ("Haptic: LightImpact").
// No game-controller rumble.
#include "engine/haptics/haptics_backend.h"

namespace engine {

class LogHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticKind kind) override;
};

}  // namespace engine
