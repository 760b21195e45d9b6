/*
 * Routes each line from its caller to sinks and subscribers through one shared state guarded by a
 * mutex. On the main thread Write first empties the queue and then passes its own line to Deliver;
 * on another thread it only queues, and DeliverQueued later feeds those lines to Deliver. Deliver
 * picks the receivers under the lock and normally calls them after releasing it, so a subscriber
 * may itself log or change the subscriptions. The writing flag marks that stretch and sends nested
 * lines to the sinks alone.
 */
#include "engine/core/log.h"

#include "engine/core/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  // Keyed by an id that only rises, so subscribers run in the order they subscribed.
  std::map<int, Log::Subscriber> subscribers;
  std::vector<std::shared_ptr<LogSink>> sinks;
  int nextId = 1;
  LogType sinkLevel = LogType::Log;
  bool writing = false;  // a subscriber that logs must not recurse forever
  std::vector<LogLine> queued;  // lines of other threads, in the order they were logged
};

// Initialised before main runs, so on the thread that runs main.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// Built on first use, so code that logs or subscribes during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

// Ranks types for the level checks, since the enum's order does not: Debug is declared last but
// ranks lowest. Error and Assert tie at 2, so a minimum of Error lets an Assert through and stops
// a Warning (1).
int Severity(LogType type) {
  switch (type) {
    case LogType::Debug: return -1;
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    case LogType::Assert: return 2;
    case LogType::Error: return 2;
    case LogType::Exception: return 3;
  }
  return 0;
}

std::string Decorate(const LogLine& line) {
  switch (line.type) {
    case LogType::Log: return line.message;
    case LogType::Debug: return "Debug: " + line.message;
    case LogType::Warning: return "Warning: " + line.message;
    case LogType::Error: return "Error: " + line.message;
    case LogType::Exception: return "Exception: " + line.message;
    case LogType::Assert: return "Assert: " + line.message;
  }
  return line.message;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Debug: return "Debug";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
    case LogType::Assert: return "Assert";
  }
  return "Log";
}

// Leaves out untouched when it returns false, so a default the caller put there survives an
// unknown name.
bool ParseLogLevel(std::string_view text, LogType& out) {
  auto is = [&](std::string_view name) { return EqualsIgnoreCase(text, name); };
  if (is("debug")) out = LogType::Debug;
  else if (is("info") || is("log")) out = LogType::Log;
  else if (is("warning") || is("warn")) out = LogType::Warning;
  else if (is("error")) out = LogType::Error;
  else if (is("exception")) out = LogType::Exception;
  else if (is("assert")) out = LogType::Assert;
  else return false;
  return true;
}

// The predicate is asked only about lines under the minimum: with a minimum of Warning, a Log line
// (0 against 1) passes only if m_alsoPass is set and accepts it.
bool LogSink::Wants(const LogLine& line) const {
  return Severity(line.type) >= Severity(m_minimum) || (m_alsoPass && m_alsoPass(line));
}

void TerminalSink::Write(const LogLine& line) {
  std::string text = Decorate(line);
  std::fprintf(stderr, "%s\n", text.c_str());
}

FileSink::FileSink(const std::string& path, bool rotate) {
  // The error_code overloads keep file system failures from throwing; the only failure kept is
  // that of fopen, as a null m_file.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (rotate && std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
  m_file = std::fopen(path.c_str(), rotate ? "w" : "a");
}

FileSink::~FileSink() {
  if (m_file) std::fclose(m_file);
}

void FileSink::Write(const LogLine& line) {
  if (!m_file) return;
  std::string text = Decorate(line);
  std::fprintf(m_file, "%s\n", text.c_str());
  if (!line.stackTrace.empty()) std::fprintf(m_file, "%s\n", line.stackTrace.c_str());
  // Flushed after each line, so what was logged before a crash is not lost in the stdio buffer.
  std::fflush(m_file);
}

void Log::Message(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Debug(std::string_view message) {
  if (DebugEnabled()) Write(LogType::Debug, message);
}
bool Log::DebugEnabled() { return SinkLevel() == LogType::Debug; }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Assert(std::string_view message) { Write(LogType::Assert, message); }

void Log::Exception(const std::exception& error, std::string_view context) {
  std::string message = error.what();
  if (!context.empty()) message = std::string(context) + ": " + message;
  Write(LogType::Exception, message);
}

bool Log::OnMainThread() { return std::this_thread::get_id() == MAIN_THREAD; }

void Log::DeliverQueued() {
  if (!OnMainThread()) return;
  LogState& state = State();
  std::vector<LogLine> lines;
  {
    std::lock_guard lock(state.mutex);
    if (state.writing) return;  // a subscriber is logging; the lines wait for the next call
    // Taking the whole queue in one swap frees the mutex for Deliver, which locks it again, and
    // lets workers go on queueing; what they add now waits for the next call.
    lines.swap(state.queued);
  }
  for (const LogLine& line : lines) Deliver(line);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  LogState& state = State();
  LogLine line{std::string(message), std::string(stackTrace), type};
  if (!OnMainThread()) {
    std::lock_guard lock(state.mutex);
    // A worker's debug line is checked here and again in Deliver, so the level must be Debug both
    // when it is logged and when it is delivered.
    if (type == LogType::Debug && state.sinkLevel != LogType::Debug) return;
    state.queued.push_back(std::move(line));
    return;
  }
  DeliverQueued();  // what other threads logged first, so the main thread's line comes after them
  Deliver(line);
}

void Log::Deliver(const LogLine& line) {
  LogState& state = State();
  const LogType type = line.type;
  // Copies, because the calls below run unlocked and may subscribe, unsubscribe or remove sinks. A
  // subscriber removed meanwhile still gets this line, and the shared_ptr keeps a removed sink
  // alive until it is written.
  std::vector<Subscriber> subscribers;
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(state.mutex);
    if (type == LogType::Debug && state.sinkLevel != LogType::Debug) return;
    // The global level is tested before the sink's own rule, so a sink's SetAlsoPass cannot bring
    // back a line below it.
    const bool passes = Severity(type) >= Severity(state.sinkLevel);
    auto wants = [&](const LogSink& sink) { return passes && sink.Wants(line); };
    if (state.writing) {
      // A line logged from inside a subscriber goes to the sinks only.
      for (auto& sink : state.sinks)
        if (wants(*sink)) sink->Write(line);
      // The mutex is held during these writes, so a sink's Write must not call back into Log.
      return;
    }
    for (auto& [id, s] : state.subscribers) subscribers.push_back(s);
    for (auto& sink : state.sinks)
      if (wants(*sink)) sinks.push_back(sink);
    state.writing = true;
  }
  // Sinks come before subscribers, so a line that a subscriber logs in reply lands after the one
  // that caused it.
  for (auto& sink : sinks) sink->Write(line);
  for (auto& s : subscribers) s(line.message, line.stackTrace, line.type);
  std::lock_guard lock(state.mutex);
  state.writing = false;
}

int Log::Subscribe(Subscriber subscriber) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.subscribers[id] = std::move(subscriber);
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // An unknown or already removed id is ignored.
  state.subscribers.erase(id);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.erase(std::remove(state.sinks.begin(), state.sinks.end(), sink), state.sinks.end());
}

void Log::ClearSinks() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.clear();
}

void Log::SetSinkLevel(LogType minimum) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinkLevel = minimum;
}

LogType Log::SinkLevel() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.sinkLevel;
}

LogCapture::LogCapture() {
  // The subscription holds this, so the object must stay at one address until the destructor
  // unsubscribes. Lines logged inside a subscriber never arrive here, as Deliver gives those to
  // sinks only.
  m_id = Log::Subscribe([this](const std::string& m, const std::string& s, LogType t) {
    m_lines.push_back(LogLine{m, s, t});
  });
}

LogCapture::~LogCapture() { Log::Unsubscribe(m_id); }

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> out;
  for (auto& l : m_lines) out.push_back(l.message);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&](const LogLine& l) { return l.message.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactMessage) const {
  return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                        [&](const LogLine& l) { return l.message == exactMessage; }));
}

}  // namespace engine
