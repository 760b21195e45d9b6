#pragma once
// The ear of the scene. Volume and pause are process-wide, as in the usual engines: they apply to everything
// the mixer plays whether or not a listener component exists. The component only marks the object (usually
// the camera) that hears; sound is not positional, so where it sits changes nothing.
// The globals are atomics because the audio thread reads them while it mixes.
#include <atomic>

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  static float volume() { return s_volume.load(std::memory_order_relaxed); }
  static void SetVolume(float value);  // clamped to 0..1; not-a-number counts as 0
  // Paused: the mixer outputs silence and no voice advances, so everything resumes where it stood.
  static bool pause() { return s_pause.load(std::memory_order_relaxed); }
  static void SetPause(bool value) { s_pause.store(value, std::memory_order_relaxed); }
  // Back to full volume, not paused (tests and new sessions).
  static void ResetGlobals();

 private:
  static inline std::atomic<float> s_volume{1.0f};
  static inline std::atomic<bool> s_pause{false};
};

}  // namespace engine
