#pragma once
// Game clock of the running world. Times in seconds. The frame loop writes it; everything else reads it.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  static double GameTimeD() { return s_time; }
  static float GameTime() { return static_cast<float>(s_time); }       // scaled time since start
  static float DeltaTime() { return s_inFixed ? s_fixedDelta : s_delta; }  // scaled frame time (fixed step inside FixedUpdate)
  static float UnscaledDeltaTime() { return s_unscaledDelta; }
  static float FixedDeltaTime() { return s_fixedDelta; }
  static void SetFixedDeltaTime(float step) { s_fixedDelta = step > 0.0f ? step : s_fixedDelta; }
  static float FixedTime() { return static_cast<float>(s_fixedTime); }
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
  static float RealTimeSinceStartup();                // from the clock source
  static int64_t FrameCount() { return s_frameCount; }
  static int TargetFrameRate() { return s_targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
  static bool InFixedStep() { return s_inFixed; }
  static float MaximumDeltaTime() { return s_maxDelta; }

  // Real-time source: the windowed runner uses a steady clock, the headless one its virtual clock.
  static void SetRealTimeSource(std::function<double()> source);
  // Back to the start state (tests and new worlds).
  static void Reset();

 private:
  friend class World;
  static inline double s_time = 0;
  static inline double s_fixedTime = 0;
  static inline float s_delta = 0;
  static inline float s_unscaledDelta = 0;
  static inline float s_fixedDelta = 0.02f;
  static inline float s_timeScale = 1.0f;
  static inline float s_maxDelta = 1.0f / 3.0f;
  static inline int64_t s_frameCount = 0;
  static inline int s_targetFrameRate = -1;
  static inline bool s_inFixed = false;
};

}  // namespace engine
