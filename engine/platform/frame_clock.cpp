/*
 * Decides from frame count and time whether a run is over.
 */
#include "engine/platform/frame_clock.h"

namespace engine {

FrameClock::FrameClock(float frameTime, int64_t frameLimit, double secondsLimit)
    : m_frameTime(frameTime > 0.0f ? frameTime : DEFAULT_FRAME_TIME), m_frameLimit(frameLimit), m_secondsLimit(secondsLimit) {}

bool FrameClock::Ended(int64_t frame, double time) const {
  if (m_frameLimit >= 0 && frame >= m_frameLimit) return true;
  // A limit of 0 ends before the first frame, since half a frame already exceeds it.
  return m_secondsLimit >= 0 && time + m_frameTime * 0.5 > m_secondsLimit;
}

}  // namespace engine
