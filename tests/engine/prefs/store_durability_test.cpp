// A writer process going through the SQLite store is killed with SIGKILL at random moments. Every set it reported
// done before the kill must be there after reopening, and the file must pass its integrity check at open (which
// would otherwise move it aside with a warning).
//
// A handful of kills by default; for a long run by hand:
//   PREFS_KILL_ROUNDS=300 build/tests/test_engine_prefs --gtest_filter='StoreDurability*'
// PREFS_KILL_SEED repeats the moments of an earlier run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/store_files.h"

namespace engine {
namespace {

using namespace engine::test;

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string Key(long n) { return "w." + std::to_string(n); }

// The child: sets keys from `first` on, reporting each one done on the log only once the set has returned, with a
// checkpoint (durable commit and backup) every 64 sets so that kills land in those too. Never returns.
[[noreturn]] void Write(const fs::path& file, const fs::path& doneLog, long first) {
  int log = ::open(doneLog.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) _exit(3);
  SqlitePreferenceStore store(file);
  if (!store.IsPersistent()) _exit(4);
  for (long n = first;; ++n) {
    store.SetInt(Key(n), static_cast<int>(n));
    store.SetString("last", std::to_string(n));
    if (n % 64 == 0) store.Checkpoint();
    std::string line = std::to_string(n) + "\n";
    if (::write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
  }
}

// Numbers on complete lines of the log; a line cut short by the kill was never a report.
std::vector<long> ReadDone(const fs::path& doneLog) {
  std::vector<long> done;
  std::istringstream in(ReadBytes(doneLog));
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // no newline after it
    done.push_back(std::stol(line));
  }
  return done;
}

TEST(StoreDurability, EverySetReportedDoneSurvivesAKillAtARandomMoment) {
  const long rounds = EnvNumber("PREFS_KILL_ROUNDS", 5);
  const unsigned seed = static_cast<unsigned>(EnvNumber("PREFS_KILL_SEED", std::random_device{}()));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 120);
  TempDir dir;
  const fs::path file = dir.Path() / SqlitePreferenceStore::FILE_NAME;
  const fs::path doneLog = dir.Path() / "done.log";
  SCOPED_TRACE("PREFS_KILL_SEED=" + std::to_string(seed));

  long next = 0;
  long reported = 0;
  long lost = 0;
  for (long round = 0; round < rounds; ++round) {
    fs::remove(doneLog);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) Write(file, doneLog, next);
    // The random moment counts from the writer's first reported set, so a loaded machine that is slow to start
    // the child cannot turn every round into a kill before anything was written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ignored;
    int status = 0;
    while (fs::file_size(doneLog, ignored) == 0 || ignored) {
      if (::waitpid(child, &status, WNOHANG) == child) FAIL() << "the writer exited by itself: " << status;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the writer reported nothing within a minute";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ") in round " << round;

    std::vector<long> done = ReadDone(doneLog);
    LogCapture log;
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent()) << ::testing::PrintToString(log.Messages());
    for (long n : done) lost += store.GetInt(Key(n), -1) != n;
    if (!done.empty()) {
      EXPECT_GE(std::stol(store.GetString("last", "-1")), done.back()) << "round " << round;
    }
    ASSERT_EQ(CountOfType(log, LogType::Warning) + CountOfType(log, LogType::Error), 0)
        << "round " << round << ": " << ::testing::PrintToString(log.Messages());
    reported += static_cast<long>(done.size());
    // The next writer starts past anything this one may have set without reporting it.
    next = (done.empty() ? next : done.back()) + 10;
  }

  EXPECT_EQ(lost, 0) << "of " << reported << " sets reported done";
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.corrupt-").empty());
  // The newest backup left by the kills is itself a sound store.
  if (fs::exists(SqlitePreferenceStore::BackupPath(file, 1))) {
    TempDir scratch;
    fs::copy_file(SqlitePreferenceStore::BackupPath(file, 1), scratch.Path() / "copy.sqlite");
    LogCapture log;
    SqlitePreferenceStore backup(scratch.Path() / "copy.sqlite");
    EXPECT_TRUE(backup.IsPersistent());
    EXPECT_EQ(CountOfType(log, LogType::Warning), 0) << ::testing::PrintToString(log.Messages());
  }
  std::cout << "kills: " << rounds << ", sets reported done: " << reported << ", lost: " << lost << ", seed "
            << seed << "\n";
}

}  // namespace
}  // namespace engine
