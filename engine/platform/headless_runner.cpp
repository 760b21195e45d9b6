#include "engine/platform/headless_runner.h"

#include <cstdio>
#include <fstream>

#include "engine/core/random.h"

namespace engine {

HeadlessRunner::HeadlessRunner(World& world, Options options) : m_world(world), m_options(options) {
  if (m_options.frameTime <= 0.0f) m_options.frameTime = 1.0f / 60.0f;
  Random::InitState(m_options.seed);
  Time::SetRealTimeSource([this] { return m_time; });
  if (m_options.keepTranscript) m_logSubscription = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
    std::string line = std::to_string(m_frame) + " ";
    if (type != LogType::Log) line += std::string(LogTypeName(type)) + ": ";
    m_transcript.push_back(line + message);
  });
}

HeadlessRunner::~HeadlessRunner() {
  if (m_logSubscription) Log::Unsubscribe(m_logSubscription);
  // Freeze real time at the run's end so later reads never touch a dead runner.
  double end = m_time;
  Time::SetRealTimeSource([end] { return end; });
}

void HeadlessRunner::StepFrame() {
  if (m_beforeFrame) m_beforeFrame(m_frame, m_time);
  m_time += m_options.frameTime;
  m_world.Step(m_options.frameTime);
  ++m_frame;
}

int64_t HeadlessRunner::Run() {
  int64_t start = m_frame;
  for (;;) {
    if (m_options.frames >= 0 && m_frame >= m_options.frames) break;
    // Half a frame of slack so 5 s at 1/60 s runs exactly 300 frames despite rounding.
    if (m_options.seconds >= 0 && m_time + m_options.frameTime * 0.5 > m_options.seconds) break;
    StepFrame();
    if (m_stopWhen && m_stopWhen()) break;
  }
  return m_frame - start;
}

bool HeadlessRunner::WriteTranscript(const std::string& path) const {
  std::ofstream out(path);
  if (!out) return false;
  for (const auto& line : m_transcript) out << line << '\n';
  // A full disk shows only when the buffer is flushed, so the close is checked too.
  out.close();
  return !out.fail();
}

}  // namespace engine
