/*
 * Supplies the replaceable real-time clock and resets the game clock's shared state.
 */
#include "engine/core/time.h"

#include <chrono>

namespace engine {
namespace {
std::function<double()>& Source() {
  // Zero is the first call that uses this source, not process start.
  static std::function<double()> source = [] {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  return source;
}
}  // namespace

float Time::RealTimeSinceStartup() { return static_cast<float>(Source()()); }

void Time::SetRealTimeSource(std::function<double()> source) {
  if (source) Source() = std::move(source);
}

// Leaves the real-time source and s_maxDelta as they are.
void Time::Reset() {
  s_time = 0;
  s_fixedTime = 0;
  s_delta = 0;
  s_unscaledDelta = 0;
  s_fixedDelta = 0.02f;
  s_timeScale = 1.0f;
  s_frameCount = 0;
  s_targetFrameRate = -1;
  s_inFixed = false;
}

}  // namespace engine
