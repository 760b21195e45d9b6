#pragma once
// The log lines of a run, each led by the number of the frame it was logged in ("<frame> <Type>: <message>",
// plain lines without a type). Frame numbers stand in for timestamps, so two runs of one script on the game's
// own clock compare line by line however fast either machine was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class RunTranscript {
 public:
  // Collects from now until destroyed; `frame` tells the frame a line belongs to.
  explicit RunTranscript(std::function<int64_t()> frame);
  ~RunTranscript();
  RunTranscript(const RunTranscript&) = delete;
  RunTranscript& operator=(const RunTranscript&) = delete;

  const std::vector<std::string>& Lines() const { return m_lines; }
  // One line each; false when any part could not be written, up to and including the close.
  bool Write(const std::string& path) const { return Write(m_lines, path); }
  static bool Write(const std::vector<std::string>& lines, const std::string& path);

 private:
  std::function<int64_t()> m_frame;
  std::vector<std::string> m_lines;
  int m_subscription = 0;
};

}  // namespace engine
