#include "engine/platform/run_transcript.h"

#include <fstream>

#include "engine/core/log.h"

namespace engine {

RunTranscript::RunTranscript(std::function<int64_t()> frame) : m_frame(std::move(frame)) {
  m_subscription = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
    std::string line = std::to_string(m_frame()) + " ";
    if (type != LogType::Log) line += std::string(LogTypeName(type)) + ": ";
    m_lines.push_back(line + message);
  });
}

RunTranscript::~RunTranscript() { Log::Unsubscribe(m_subscription); }

bool RunTranscript::Write(const std::vector<std::string>& lines, const std::string& path) {
  std::ofstream out(path);
  if (!out) return false;
  for (const auto& line : lines) out << line << '\n';
  // A full disk shows only when the buffer is flushed, so the close is checked too.
  out.close();
  return !out.fail();
}

}  // namespace engine
