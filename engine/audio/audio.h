#pragma once
// Entry points of the sound module for runners and tests.
#include "engine/audio/audio_system.h"

namespace engine {

class Audio {
 public:
  // Replaces the sound service: the null backend when `headless`, else an SDL device (the null backend with
  // a warning line when none opens). Voices of the previous service stop. Game thread only.
  static void InitBackend(bool headless);
  // The service; made headless on first use when InitBackend never ran.
  static AudioSystem& System();
  static AudioSystem* SystemIfAny();
  // Closes the device (process end, or a test that wants the next use to start afresh).
  static void Shutdown();
};

}  // namespace engine
