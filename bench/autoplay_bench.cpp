// A whole level played headless by the autoplay bot with the good preset, from the main menu through the store,
// the duels and the success screen: the game's speed as a soak or a balance run sees it. One iteration is one
// level from a fresh store; building the scene and tearing it down are outside the timing. Counters: simulated game seconds per
// wall second over the level, and the heaviest single frame (logic, routines, animators, physics and the bot's
// look at the canvases; nothing is drawn headless) in microseconds, also once sounds are rendered and cached
// (the levels after the first), and the start-up frame on its own; each also as CPU time of the playing
// thread (*_cpu_us), which the machine's other load does not inflate.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>

#include "tests/game/autoplay/autoplay_session.h"

namespace {

// CPU time of the calling thread: a frame's own work, without the time the machine gave to other programs.
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

void BM_AutoplayWholeLevel(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0, heaviest = 0, heaviestWarm = 0, firstFrame = 0;
  double heaviestCpu = 0, heaviestWarmCpu = 0, firstFrameCpu = 0, cpuSeconds = 0;
  int64_t frames = 0, levels = 0;
  for (auto _ : state) {
    Corvane::Autoplay::AutoplayOptions options;
    options.Skill = *Corvane::Autoplay::FindSkillPreset("good");
    options.Seed = 5 + static_cast<uint32_t>(levels);
    options.Levels = 1;
    options.Retries = 0;
    corvane_test::AutoplaySession session(options, false);
    if (!session.loaded) {
      state.SkipWithError("the shipped content did not load");
      return;
    }
    const double startGame = engine::Time::GameTimeD();
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ThreadCpuUs();
    bool over = false;
    for (int64_t frame = 0; !over && engine::Time::GameTimeD() - startGame < 600; ++frame, ++frames) {
      const auto before = std::chrono::steady_clock::now();
      const double beforeCpu = ThreadCpuUs();
      over = session.Step();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count();
      const double cpuUs = ThreadCpuUs() - beforeCpu;
      // The first frame starts the application (managers, the level's game); the first level also renders
      // each sound the first time it plays. Later levels show the frames a long run is made of.
      // Wall and thread CPU maxima are kept apart: the heaviest wall frame is often one the thread was
      // preempted in, the heaviest CPU frame the one that worked most.
      if (frame == 0) {
        firstFrame = std::max(firstFrame, us);
        firstFrameCpu = std::max(firstFrameCpu, cpuUs);
      } else if (levels == 0) {
        heaviest = std::max(heaviest, us);
        heaviestCpu = std::max(heaviestCpu, cpuUs);
      } else {
        heaviestWarm = std::max(heaviestWarm, us);
        heaviestWarmCpu = std::max(heaviestWarmCpu, cpuUs);
      }
    }
    cpuSeconds += (ThreadCpuUs() - startCpu) / 1e6;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);  // the play only: building and tearing down the scene are left out
    wallSeconds += wall;
    gameSeconds += engine::Time::GameTimeD() - startGame;
    ++levels;
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["heaviest_frame_us"] = std::max(heaviest, heaviestWarm);
  state.counters["heaviest_warm_frame_us"] = heaviestWarm;
  state.counters["start_frame_us"] = firstFrame;
  state.counters["heaviest_frame_cpu_us"] = std::max(heaviestCpu, heaviestWarmCpu);
  state.counters["heaviest_warm_frame_cpu_us"] = heaviestWarmCpu;
  state.counters["start_frame_cpu_us"] = firstFrameCpu;
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
  state.counters["frames_per_level"] = levels ? static_cast<double>(frames) / levels : 0;
}
BENCHMARK(BM_AutoplayWholeLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
