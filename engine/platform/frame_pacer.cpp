#include "engine/platform/frame_pacer.h"

namespace engine {

double FramePacer::WaitTime(double now) const {
  if (m_target <= 0 || !m_started) return 0;
  return now < m_due ? m_due - now : 0;
}

double FramePacer::BeginFrame(double now) {
  double elapsed = m_started ? now - m_lastStart : (m_target > 0 ? 1.0 / m_target : kNominalFrame);
  if (elapsed < 0) elapsed = 0;
  if (m_target > 0) {
    double period = 1.0 / m_target;
    // Deadlines advance by whole periods so the average rate holds; after a stall the schedule restarts from
    // now instead of rushing frames to catch up.
    m_due = (m_started && now - m_due < period) ? m_due + period : now + period;
    if (m_due < now) m_due = now + period;
  }
  m_lastStart = now;
  m_started = true;
  return elapsed;
}

}  // namespace engine
