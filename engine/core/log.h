#pragma once
// Process-wide log: plain, warning, error, exception and assert lines go to every subscriber and sink.
// The game's exact log texts travel through here unchanged; sinks add their own decoration.
// Lines logged on another thread are queued and delivered, in order, on the main thread at the start of its next
// frame (or its next line, whichever comes first): subscribers and sinks only ever run on the main thread, and
// no line is lost. The main thread is the one that started the process.
// Debug lines (what a headless run would otherwise not show: sounds played, haptic pulses) exist only while
// the sink level is Debug (`--log-level debug`); then subscribers and sinks get them like any other line.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert, Debug };

const char* LogTypeName(LogType type);
// Parses "debug", "info"/"log", "warning"/"warn", "error", "exception", "assert" (case-insensitive).
bool ParseLogLevel(std::string_view text, LogType& out);

struct LogLine {
  std::string message;
  std::string stackTrace;
  LogType type = LogType::Log;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
  // Lines below this level skip this sink (on top of Log::SetSinkLevel): the terminal can be quiet while
  // the log file still keeps everything from info up.
  void SetMinimum(LogType minimum) { m_minimum = minimum; }
  LogType minimum() const { return m_minimum; }
  // Lines below the minimum that this says yes to pass all the same: a quiet terminal can still show the
  // few ordinary lines a user needs (where files are, how a run ended). Called with the log's lock held: it must
  // not log.
  void SetAlsoPass(std::function<bool(const LogLine&)> alsoPass) { m_alsoPass = std::move(alsoPass); }
  bool Wants(const LogLine& line) const;

 private:
  LogType m_minimum = LogType::Debug;
  std::function<bool(const LogLine&)> m_alsoPass;
};

// Writes "message" (plain) or "Warning: message" etc. to stderr.
class TerminalSink : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

// Appends lines to a file; keeps one previous file as <path>.1 when opened with rotate=true.
class FileSink : public LogSink {
 public:
  FileSink(const std::string& path, bool rotate);
  ~FileSink() override;
  bool IsOpen() const { return m_file != nullptr; }
  void Write(const LogLine& line) override;
 private:
  std::FILE* m_file = nullptr;
};

class Log {
 public:
  using Subscriber = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Message(std::string_view message);
  static void Debug(std::string_view message);  // dropped unless DebugEnabled()
  static bool DebugEnabled();                   // callers may skip building a debug line
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(const std::exception& error, std::string_view context = {});
  static void Assert(std::string_view message);
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // Subscribers see every line regardless of the sink level; the id removes the subscription.
  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);

  // Delivers the lines other threads logged since the last call. Main thread only (the world calls it at the
  // start of every frame and when it is destroyed); elsewhere it does nothing. The queue has no bound: a
  // worker that logs while the main thread never steps holds its lines in memory.
  static void DeliverQueued();
  static bool OnMainThread();

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Lines below this level do not reach sinks (subscribers still get them).
  static void SetSinkLevel(LogType minimum);
  static LogType SinkLevel();

 private:
  static void Deliver(const LogLine& line);
};

// Sets the sink level while alive and puts the previous one back (tests that want debug lines).
class ScopedSinkLevel {
 public:
  explicit ScopedSinkLevel(LogType level) : m_previous(Log::SinkLevel()) { Log::SetSinkLevel(level); }
  ~ScopedSinkLevel() { Log::SetSinkLevel(m_previous); }
  ScopedSinkLevel(const ScopedSinkLevel&) = delete;
  ScopedSinkLevel& operator=(const ScopedSinkLevel&) = delete;

 private:
  LogType m_previous;
};

// Captures every line written while alive; tests use it to read the transcript.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return m_lines; }
  std::vector<std::string> Messages() const;
  bool Contains(std::string_view text) const;          // any line containing text
  int Count(std::string_view exactMessage) const;      // lines equal to exactMessage
  void Clear() { m_lines.clear(); }
 private:
  int m_id = 0;
  std::vector<LogLine> m_lines;
};

}  // namespace engine
