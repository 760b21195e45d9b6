// Which lines reach which sink: the process-wide sink level, each sink's own minimum, and debug lines that
// exist only while debug is on.
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

struct RecordingSink : LogSink {
  std::vector<LogType> types;
  void Write(const LogLine& line) override { types.push_back(line.type); }
};

// The sink level belongs to the whole process, so the old value is put back when the test ends,
// even if an assertion leaves it early.
struct LevelGuard {
  LogType saved = Log::SinkLevel();
  ~LevelGuard() { Log::SetSinkLevel(saved); }
};

// A line must pass both thresholds, so the stricter one decides. With level Log and minimum
// Warning, Debug fails both, Log passes only the first, and Warning and Error get through;
// swapping which side is stricter changes nothing.
TEST(LogLevels, SinkLevelAndSinkMinimumBothFilter) {
  struct Case {
    LogType sinkLevel;
    LogType sinkMinimum;
    std::vector<LogType> delivered;  // of Debug, Log, Warning, Error written in that order
  };
  const Case cases[] = {
      {LogType::Debug, LogType::Debug, {LogType::Debug, LogType::Log, LogType::Warning, LogType::Error}},
      {LogType::Debug, LogType::Log, {LogType::Log, LogType::Warning, LogType::Error}},
      {LogType::Log, LogType::Debug, {LogType::Log, LogType::Warning, LogType::Error}},
      {LogType::Log, LogType::Warning, {LogType::Warning, LogType::Error}},
      {LogType::Warning, LogType::Debug, {LogType::Warning, LogType::Error}},
      {LogType::Log, LogType::Error, {LogType::Error}},
  };
  LevelGuard guard;
  for (const Case& c : cases) {
    // A new sink for each case keeps the recorded types apart, and removing it before the check
    // ends its part in the log.
    auto sink = std::make_shared<RecordingSink>();
    sink->SetMinimum(c.sinkMinimum);
    Log::SetSinkLevel(c.sinkLevel);
    Log::AddSink(sink);
    Log::Debug("d");
    Log::Message("m");
    Log::Warning("w");
    Log::Error("e");
    Log::RemoveSink(sink);
    EXPECT_EQ(sink->types, c.delivered) << int(c.sinkLevel) << " " << int(c.sinkMinimum);
  }
}

// A quiet terminal and a full file side by side: the file keeps info while the terminal shows warnings only.
TEST(LogLevels, TwoSinksKeepTheirOwnMinimum) {
  LevelGuard guard;
  Log::SetSinkLevel(LogType::Log);
  auto terminal = std::make_shared<RecordingSink>(), file = std::make_shared<RecordingSink>();
  // The process-wide level lets both lines through, so the difference in what arrives comes from
  // these minimums alone.
  terminal->SetMinimum(LogType::Warning);
  file->SetMinimum(LogType::Log);
  Log::AddSink(terminal);
  Log::AddSink(file);
  Log::Message("Data folder: /x");
  Log::Warning("careful");
  Log::RemoveSink(terminal);
  Log::RemoveSink(file);
  EXPECT_EQ(terminal->types, (std::vector<LogType>{LogType::Warning}));
  EXPECT_EQ(file->types, (std::vector<LogType>{LogType::Log, LogType::Warning}));
}

TEST(LogLevels, DebugLinesReachSubscribersOnlyWhileDebugIsOn) {
  LevelGuard guard;
  Log::SetSinkLevel(LogType::Log);
  {
    // This capture ends with its block, before debug is switched on, so it covers only the quiet
    // half.
    LogCapture capture;
    EXPECT_FALSE(Log::DebugEnabled());
    Log::Debug("hidden detail");
    EXPECT_EQ(capture.Count("hidden detail"), 0);
  }
  // Lowering the sink level to Debug is what turns debug lines on, for subscribers such as
  // LogCapture as well as for sinks.
  Log::SetSinkLevel(LogType::Debug);
  LogCapture capture;
  EXPECT_TRUE(Log::DebugEnabled());
  Log::Debug("shown detail");
  ASSERT_EQ(capture.Count("shown detail"), 1);
  EXPECT_EQ(capture.Lines().back().type, LogType::Debug);
}

TEST(LogLevels, ParseLogLevelTellsDebugFromInfo) {
  // Starts from a value that neither accepted word stands for, so a parse that reported success
  // without writing its result would be noticed.
  LogType t = LogType::Error;
  ASSERT_TRUE(ParseLogLevel("debug", t));
  EXPECT_EQ(t, LogType::Debug);
  ASSERT_TRUE(ParseLogLevel("info", t));
  EXPECT_EQ(t, LogType::Log);
  EXPECT_FALSE(ParseLogLevel("loud", t));
  EXPECT_STREQ(LogTypeName(LogType::Debug), "Debug");
}

}  // namespace
}  // namespace engine
