#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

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

// Lines from other threads wait for the main thread, which delivers them at its next frame: every line once,
// each thread's lines in order, and subscribers only ever called on the main thread, also while the main
// thread is itself inside a subscriber that logs.
TEST(LogThreads, LinesFromOtherThreadsAreDeliveredOnTheMainThreadAtTheNextFrameNoneLost) {
  constexpr int kThreads = 6;
  constexpr int kLines = 300;
  std::vector<std::string> received;
  std::atomic<bool> offMain{false};
  int id = Log::Subscribe([&](const std::string& message, const std::string&, LogType) {
    if (!Log::OnMainThread()) offMain = true;
    received.push_back(message);
    if (message.rfind("t0 ", 0) == 0) Log::Message("echo");
  });
  // Sinks too run on the main thread only.
  struct ThreadSink : LogSink {
    std::atomic<bool> offMain{false};
    std::atomic<int> lines{0};
    void Write(const LogLine&) override {
      if (!Log::OnMainThread()) offMain = true;
      ++lines;
    }
  };
  auto sink = std::make_shared<ThreadSink>();
  Log::AddSink(sink);
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &finished] {
      for (int i = 0; i < kLines; ++i) Log::Message("t" + std::to_string(t) + " " + std::to_string(i));
      ++finished;
    });
  World world;
  while (finished < kThreads) world.Step(0.016f);  // delivers what is queued so far while the threads go on
  for (auto& th : threads) th.join();
  world.Step(0.016f);
  Log::Unsubscribe(id);
  Log::RemoveSink(sink);
  EXPECT_FALSE(offMain);
  EXPECT_FALSE(sink->offMain);
  EXPECT_GE(sink->lines, kThreads * kLines);
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    const std::string prefix = "t" + std::to_string(t) + " ";
    std::vector<int> seen;
    for (const std::string& m : received)
      if (m.rfind(prefix, 0) == 0) seen.push_back(std::stoi(m.substr(prefix.size())));
    ASSERT_EQ(seen.size(), static_cast<size_t>(kLines));
    for (int i = 0; i < kLines; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  }
}

TEST(LogThreads, AnotherThreadsLineWaitsForTheMainThread) {
  LogCapture capture;
  std::thread([] { Log::Warning("from a worker"); }).join();
  EXPECT_TRUE(capture.Lines().empty()) << "not delivered on the worker";
  Log::DeliverQueued();
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].message, "from a worker");
  EXPECT_EQ(capture.Lines()[0].type, LogType::Warning);

  // A world that ends delivers a worker's last lines, when no frame follows.
  auto world = std::make_unique<World>();
  std::thread([] { Log::Error("last words"); }).join();
  world.reset();
  EXPECT_EQ(capture.Count("last words"), 1);
}

}  // namespace
