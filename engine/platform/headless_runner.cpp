/*
 * Steps a world frame by frame on a virtual clock, which also serves as the Time class's real time
 * source and numbers the transcript's lines. Construction reseeds Random and replaces that source;
 * destruction leaves a constant in its place.
 */
#include "engine/platform/headless_runner.h"

#include "engine/core/random.h"

namespace engine {

HeadlessRunner::HeadlessRunner(World& world, Options options)
    : m_world(world), m_options(options), m_clock(options.frameTime, options.frames, options.seconds) {
  Random::InitState(m_options.seed);
  Time::SetRealTimeSource([this] { return m_clock.time(); });
  if (m_options.keepTranscript) m_transcript = std::make_unique<RunTranscript>([this] { return m_clock.frame(); });
}

HeadlessRunner::~HeadlessRunner() {
  m_transcript.reset();
  // Freeze real time at the run's end so later reads never touch a dead runner.
  double end = m_clock.time();
  Time::SetRealTimeSource([end] { return end; });
}

void HeadlessRunner::StepFrame() {
  // Runs before the clock moves: at 1/60 s the first call gets frame 0 and time 0, while the world
  // then steps with time at 1/60 and frame still 0.
  if (m_beforeFrame) m_beforeFrame(m_clock.frame(), m_clock.time());
  m_clock.BeginFrame();
  m_world.Step(m_clock.frameTime());
  m_clock.EndFrame();
}

int64_t HeadlessRunner::Run() {
  int64_t start = m_clock.frame();
  while (!m_clock.Ended()) {
    StepFrame();
    // Checked after the step, so the stopping frame is included in the returned count.
    if (m_stopWhen && m_stopWhen()) break;
  }
  return m_clock.frame() - start;
}

const std::vector<std::string>& HeadlessRunner::Transcript() const {
  static const std::vector<std::string> none;
  return m_transcript ? m_transcript->Lines() : none;
}

bool HeadlessRunner::WriteTranscript(const std::string& path) const {
  return RunTranscript::Write(Transcript(), path);
}

}  // namespace engine
