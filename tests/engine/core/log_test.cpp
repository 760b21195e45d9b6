#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

class RecordingSink : public LogSink {
 public:
  void Write(const LogLine& line) override { lines.push_back(std::string(LogTypeName(line.type)) + " " + line.message); }
  std::vector<std::string> lines;
};

TEST(LogLevels, ParsedNamesIncludingDebugAsItsOwnLevel) {
  struct Case {
    const char* text;
    bool valid;
    LogType level;
  };
  const Case cases[] = {{"debug", true, LogType::Debug},     {"DEBUG", true, LogType::Debug},
                        {"info", true, LogType::Log},        {"log", true, LogType::Log},
                        {"warning", true, LogType::Warning}, {"warn", true, LogType::Warning},
                        {"error", true, LogType::Error},     {"exception", true, LogType::Exception},
                        {"assert", true, LogType::Assert},   {"verbose", false, LogType::Log},
                        {"", false, LogType::Log}};
  for (const Case& c : cases) {
    LogType out = LogType::Log;
    EXPECT_EQ(ParseLogLevel(c.text, out), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(out, c.level) << c.text;
    }
  }
}

// Debug shows more than info: debug lines reach sinks and subscribers only at the debug level; the other
// levels filter sinks only.
TEST(LogLevels, EachLevelShowsItsLinesAndThoseAbove) {
  struct Case {
    LogType level;
    std::vector<std::string> sink;
    std::vector<std::string> subscriber;
  };
  const Case cases[] = {
      {LogType::Debug, {"Debug d", "Log i", "Warning w"}, {"d", "i", "w"}},
      {LogType::Log, {"Log i", "Warning w"}, {"i", "w"}},
      {LogType::Warning, {"Warning w"}, {"i", "w"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LogTypeName(c.level));
    auto sink = std::make_shared<RecordingSink>();
    Log::AddSink(sink);
    ScopedSinkLevel scoped(c.level);
    LogCapture capture;
    EXPECT_EQ(Log::DebugEnabled(), c.level == LogType::Debug);
    Log::Debug("d");
    Log::Message("i");
    Log::Warning("w");
    Log::RemoveSink(sink);
    EXPECT_EQ(sink->lines, c.sink);
    EXPECT_EQ(capture.Messages(), c.subscriber);
  }
}

}  // namespace
