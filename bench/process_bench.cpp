// Whole processes, timed from outside as a player meets them, each against its floor in the same run:
//   StartToFirstFrame/ours   `duel --frames 1` in a 720x1280 window: start, content, window, first frame, quit
//   StartToFirstFrame/floor  the floor_window program opening the same window and drawing one frame
//   StartWithProgramCache/cached    `duel --frames 1` in the window, the linked shader programs kept from an
//                                   earlier run (the cache folder of its data folder, warmed by one untimed run)
//   StartWithProgramCache/compiled  the same with the programs' folder emptied before every run, so they are
//                                   compiled and linked again (the driver's own shader cache stays warm in both)
//   HeadlessStart            `duel --headless --frames 1`
//   Headless60s              `duel --headless --seconds 60`, with its speed against real time as a counter
// The windowed pair needs a display (Xvfb in CI) and is skipped without one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kDuel = std::string(DUEL_BINARY_DIR) + "/app/duel";
const std::string kFloor = std::string(DUEL_BINARY_DIR) + "/bench/floor_window";

// Seconds the program took from spawn to exit, or < 0 when it could not run or failed; `cpuSeconds` gets the
// CPU time of all its threads (on a loaded machine it moves far less than the wall time).
double TimeProcess(const std::vector<std::string>& args, double* cpuSeconds = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  if (cpuSeconds) *cpuSeconds = s(usage.ru_utime) + s(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A data folder of its own, so runs neither share nor keep saved progress.
class DataDir {
 public:
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "duel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~DataDir() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Returns the seconds all iterations took. `beforeEach` runs untimed ahead of every run, given the data folder.
double RunTimed(benchmark::State& state, const std::vector<std::string>& args,
                const std::function<void(const std::string&)>& beforeEach = {}) {
  DataDir dir;
  double total = 0;
  std::vector<std::string> full = args;
  if (args[0] == kDuel) full.insert(full.end(), {"--data-dir", dir.path(), "--log-level", "error"});
  if (beforeEach && TimeProcess(full) < 0) {  // the warm-up run: sounds and programs cached
    state.SkipWithError(("'" + args[0] + "' did not run to a clean exit").c_str());
    return total;
  }
  double cpu = 0;
  for (auto _ : state) {
    if (beforeEach) beforeEach(dir.path());  // outside the manual time
    double cpuSeconds = 0;
    double seconds = TimeProcess(full, &cpuSeconds);
    cpu += cpuSeconds;
    if (seconds < 0) {
      state.SkipWithError(("'" + args[0] + "' did not run to a clean exit").c_str());
      return total;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["cpu_ms"] = 1e3 * cpu / double(std::max<int64_t>(state.iterations(), 1));
  return total;
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

void BM_StartToFirstFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display");
  RunTimed(state, {kDuel, "--frames", "1", "--size", "720x1280"});
}

void BM_EmptyWindowFirstFrame(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display");
  RunTimed(state, {kFloor, "first-frame", "720x1280"});
}

void BM_StartWithCachedPrograms(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display");
  RunTimed(state, {kDuel, "--frames", "1", "--size", "720x1280"}, [](const std::string&) {});
}

void BM_StartCompilingPrograms(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display");
  RunTimed(state, {kDuel, "--frames", "1", "--size", "720x1280"}, [](const std::string& dir) {
    std::error_code ignored;
    fs::remove_all(fs::path(dir) / "cache" / "programs", ignored);
  });
}

void BM_HeadlessStart(benchmark::State& state) { RunTimed(state, {kDuel, "--headless", "--frames", "1"}); }

void BM_Headless60s(benchmark::State& state) {
  double total = RunTimed(state, {kDuel, "--headless", "--seconds", "60"});
  if (total > 0) state.counters["x_real_time"] = 60.0 * double(state.iterations()) / total;
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Name("StartToFirstFrame/ours")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EmptyWindowFirstFrame)->Name("StartToFirstFrame/floor")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartWithCachedPrograms)->Name("StartWithProgramCache/cached")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartCompilingPrograms)->Name("StartWithProgramCache/compiled")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeadlessStart)->Name("HeadlessStart")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Headless60s)->Name("Headless60s")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
