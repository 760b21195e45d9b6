// Which files the SQLite store syncs, on which thread and in what order, seen by standing in for the C library's
// sync calls in this test binary: SQLite reaches them through the dynamic linker, which finds these first. The
// stand-ins record only while a SyncRecorder lives and always pass the call on.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/store_files.h"

namespace {

struct SyncCall {
  std::string path;
  std::thread::id thread;
  long begun = 0, ended = 0;  // ticks of the recorder's clock
};

struct Recording {
  std::mutex mutex;
  bool on = false;
  long clock = 0;
  std::vector<SyncCall> calls;
};

Recording& TheRecording() {
  static Recording recording;
  return recording;
}

std::string PathOf(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
  return size > 0 ? std::string(target, static_cast<size_t>(size)) : std::string();
}

using SyncFunction = int (*)(int);

int RecordedSync(const char* name, int fd) {
  static std::mutex lookup;
  SyncFunction real = nullptr;
  {
    std::lock_guard lock(lookup);
    real = reinterpret_cast<SyncFunction>(::dlsym(RTLD_NEXT, name));
  }
  Recording& recording = TheRecording();
  SyncCall call;
  {
    std::lock_guard lock(recording.mutex);
    if (!recording.on) return real(fd);
    call.path = PathOf(fd);
    call.thread = std::this_thread::get_id();
    call.begun = ++recording.clock;
  }
  int result = real(fd);
  std::lock_guard lock(recording.mutex);
  call.ended = ++recording.clock;
  recording.calls.push_back(call);
  return result;
}

}  // namespace

extern "C" int fdatasync(int fd) { return RecordedSync("fdatasync", fd); }
extern "C" int fsync(int fd) { return RecordedSync("fsync", fd); }

namespace engine {
namespace {

using namespace engine::test;

class SyncRecorder {
 public:
  SyncRecorder() {
    std::lock_guard lock(TheRecording().mutex);
    TheRecording().on = true;
    TheRecording().calls.clear();
  }
  ~SyncRecorder() {
    std::lock_guard lock(TheRecording().mutex);
    TheRecording().on = false;
  }
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  // A moment on the same clock as the calls.
  long Tick() {
    std::lock_guard lock(TheRecording().mutex);
    return ++TheRecording().clock;
  }
  std::vector<SyncCall> Calls() {
    std::lock_guard lock(TheRecording().mutex);
    return TheRecording().calls;
  }
};

std::vector<SyncCall> Between(const std::vector<SyncCall>& calls, long from, long to) {
  std::vector<SyncCall> found;
  for (const SyncCall& c : calls)
    if (c.begun > from && c.ended < to) found.push_back(c);
  return found;
}

std::string Describe(const std::vector<SyncCall>& calls) {
  std::string text;
  for (const SyncCall& c : calls) {
    text += c.path + (c.thread == std::this_thread::get_id() ? " (this thread)" : " (another thread)") + " " +
            std::to_string(c.begun) + ".." + std::to_string(c.ended) + "\n";
  }
  return text;
}

struct SyncCase {
  const char* name;
  bool onWorker;
};

void PrintTo(const SyncCase& c, std::ostream* out) { *out << c.name; }

class StoreSyncTest : public ::testing::TestWithParam<SyncCase> {};

// A set is committed to the write-ahead log unsynced; a checkpoint syncs the log, so everything set before it
// survives a power cut once the checkpoint is done. With the worker, the caller syncs nothing at all.
TEST_P(StoreSyncTest, SetsSyncNothingAndACheckpointSyncsTheLogBeforeItIsDone) {
  const SyncCase& c = GetParam();
  LogCapture log;
  TempDir dir;
  const fs::path file = fs::canonical(dir.Path()) / SqlitePreferenceStore::FILE_NAME;
  SqlitePreferenceStore::Options options;
  options.checkpointOnWorker = c.onWorker;
  SqlitePreferenceStore store(file, options);
  ASSERT_TRUE(store.IsPersistent());
  const std::string logFile = file.string() + "-wal";
  const std::string backup = SqlitePreferenceStore::BackupPath(file, 1).string();
  // SQLite syncs a log's header (and, when it was just created, the folder) at its first write, once.
  store.SetInt("Dueling.PlayerWallet", 0);

  SyncRecorder recorder;
  const long setsBegun = recorder.Tick();
  for (int wallet = 1; wallet <= 20; ++wallet) store.SetInt("Dueling.PlayerWallet", wallet);
  const long asked = recorder.Tick();
  store.Checkpoint();
  const long returned = recorder.Tick();
  store.WaitForCheckpoints();
  const long done = recorder.Tick();
  const std::vector<SyncCall> calls = recorder.Calls();
  SCOPED_TRACE(Describe(calls));

  EXPECT_TRUE(Between(calls, setsBegun, asked).empty()) << "a set synced a file";
  std::vector<SyncCall> onTheCaller;
  for (const SyncCall& call : Between(calls, asked, returned))
    if (call.thread == std::this_thread::get_id()) onTheCaller.push_back(call);
  bool logSynced = false;
  for (const SyncCall& call : Between(calls, asked, c.onWorker ? done : returned)) {
    logSynced = logSynced || call.path == logFile;
  }
  EXPECT_TRUE(logSynced) << "the log was not synced before the checkpoint was done";
  if (c.onWorker) {
    EXPECT_TRUE(onTheCaller.empty()) << "the checkpoint synced files on the calling thread";
  }
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_EQ(CountOfType(log, LogType::Warning) + CountOfType(log, LogType::Error), 0)
      << ::testing::PrintToString(log.Messages());
}

const SyncCase SYNC_CASES[] = {
    {"OnTheWorker", true},
    {"OnTheCaller", false},
};

INSTANTIATE_TEST_SUITE_P(Where, StoreSyncTest, ::testing::ValuesIn(SYNC_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
