#pragma once
// Where haptic pulses go. One backend is current for the whole process: the device's on a phone, a logging one
// on the desktop, a recording one in tests and headless runs. Callers decide whether a pulse should play at
// all (the player's haptics option); a backend only renders it.
#include <memory>

#include "engine/haptics/haptic_kind.h"

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // One pulse of the given kind, no fallback to plain vibration. None produces nothing perceptible.
  virtual void Play(HapticKind kind) = 0;
};

// The process-wide current backend. Starts as a silent recording backend so nothing needs setting up.
class Haptics {
 public:
  static HapticsBackend& Backend();
  // nullptr puts back a fresh silent backend.
  static void SetBackend(std::shared_ptr<HapticsBackend> backend);
  static void Play(HapticKind kind) { Backend().Play(kind); }
};

}  // namespace engine
