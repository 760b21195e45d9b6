// Frame time in a 720x1280 window (software OpenGL under Xvfb in CI), with the frame cap lifted and no vsync:
//   WindowedGameScene/ours   the shipped GameScene, started as the game starts it, one StepFrame per iteration
//   WindowedGameScene/floor  the floor_window program clearing and swapping a window of the same size (a
//                            separate process, so none of the engine's own per-frame work is in the floor)
//   WindowedGameScenePasses  the same frames with the diagnostic pass timer on: each pass waits for the
//                            rasteriser, and its milliseconds a frame are a counter (the profile by pass)
//   RenderDemoScene          the engine's primitive demo scene with a soft shadow
//   RendererStart/cached     the renderer's own start in a window opened once for the case: Init (programs
//                            from the binary cache folder, warmed by one untimed start) and Shutdown
//   RendererStart/compiled   the same with no cache folder, so every program is compiled and linked (the
//                            driver's own shader cache stays warm in both); the process's start-up noise
//                            (content, fonts, the window) is in neither
// Skipped without a display.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/windowed_runner.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/demo_scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/program_binary_cache.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

engine::WindowedRunner::Options WindowOptions() {
  engine::WindowedRunner::Options options;
  options.window.width = kWidth;
  options.window.height = kHeight;
  options.window.vsync = false;
  return options;
}

// CPU time of every thread of the process (the software rasteriser's included), in milliseconds: on a loaded
// machine it moves far less than wall time.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

void StepFrames(benchmark::State& state, engine::WindowedRunner& runner, bool byPass = false) {
  for (int i = 0; i < 5; ++i) runner.StepFrame();  // shaders, shadow map and caches warm
  engine::Time::SetTargetFrameRate(-1);              // the game caps at 60; the cost of a frame is wanted
  long long trianglesBefore = runner.renderer()->trianglesDrawn();
  engine::GlPassTimer& timer = runner.renderer()->passTimer();
  timer.SetEnabled(byPass);
  double cpuBefore = ProcessCpuMs();
  for (auto _ : state) runner.StepFrame();
  double cpu = ProcessCpuMs() - cpuBefore;
  timer.SetEnabled(false);
  double frames = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["cpu_ms"] = cpu / frames;
  state.counters["triangles/frame"] = benchmark::Counter(double(runner.renderer()->trianglesDrawn() - trianglesBefore) / frames);
  if (!byPass) return;
  for (int i = 0; i < engine::kGlPassCount; ++i) {
    auto pass = static_cast<engine::GlPass>(i);
    state.counters[std::string(engine::GlPassTimer::Name(pass)) + "_ms"] = timer.milliseconds(pass) / frames;
    state.counters[std::string(engine::GlPassTimer::Name(pass)) + "_cpu_ms"] = timer.cpuMilliseconds(pass) / frames;
  }
}

void RunGameScene(benchmark::State& state, bool byPass) {
  engine::Time::Reset();
  engine::Content content = engine::Content::Open(engine::Content::DefaultRoot());
  if (!content.ok()) return state.SkipWithError("the shipped content has errors");
  engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
  engine::Audio::InitBackend(true);
  {
    engine::World world;
    world.MakeCurrent();
    world.AddSystem<engine::InputSystem>(std::make_shared<engine::ScriptedInputBackend>());
    engine::Screen::SetResolution(kWidth, kHeight);
    content.MakeCurrent();
    content.Install(world);
    engine::WindowedRunner::Options options = WindowOptions();
    options.installSdlInput = false;
    engine::WindowedRunner runner(world, options);
    engine::WindowedRunner::Result opened = runner.Open();
    if (!opened.ok()) {
      state.SkipWithError(opened.message.c_str());
    } else if (!world.LoadScene("GameScene")) {
      state.SkipWithError("no GameScene");
    } else {
      StepFrames(state, runner, byPass);
    }
  }
  engine::Audio::Shutdown();
  engine::Time::Reset();
}

void BM_WindowedGameScene(benchmark::State& state) { RunGameScene(state, false); }
void BM_WindowedGameScenePasses(benchmark::State& state) { RunGameScene(state, true); }

// The floor program reports its median frame and its CPU time a frame in milliseconds; each iteration is one
// run of it.
void BM_ClearAndSwapFloor(benchmark::State& state) {
  const std::string command = std::string(DUEL_BINARY_DIR) + "/bench/floor_window clear-swap 200 " +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) + " 2>/dev/null";
  double cpu = 0;
  for (auto _ : state) {
    double ms = -1, cpuMs = 0;
    if (FILE* out = popen(command.c_str(), "r")) {
      if (std::fscanf(out, "%lf %lf", &ms, &cpuMs) < 1) ms = -1;
      if (pclose(out) != 0) ms = -1;
    }
    if (ms <= 0) return state.SkipWithError("floor_window did not run (no display?)");
    state.SetIterationTime(ms / 1000.0);
    cpu += cpuMs;
  }
  state.counters["cpu_ms"] = cpu / double(std::max<int64_t>(state.iterations(), 1));
}

void BM_RenderDemoScene(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  engine::BuildPrimitiveDemoScene(world);
  engine::WindowedRunner runner(world, WindowOptions());
  engine::WindowedRunner::Result opened = runner.Open();
  if (!opened.ok()) return state.SkipWithError(opened.message.c_str());
  StepFrames(state, runner);
}

void RendererStart(benchmark::State& state, bool cached) {
  engine::WindowResult opened;
  std::unique_ptr<engine::Window> window = engine::Window::Open(WindowOptions().window, opened);
  if (!window) return state.SkipWithError(opened.message.c_str());
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("duel-renderer-start-" + std::to_string(::getpid()));
  engine::ProgramBinaryCache::SetFolder(cached ? folder.string() : std::string(), "bench-program 1");
  auto start = [&](std::string& error) {
    engine::GlRenderer renderer(window->flavor());
    bool ok = renderer.Init(error);
    renderer.Shutdown();
    return ok;
  };
  std::string error;
  if (!start(error)) state.SkipWithError(("the renderer did not start: " + error).c_str());  // warms the folder
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    if (!start(error)) {
      state.SkipWithError(("the renderer did not start: " + error).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  engine::ProgramBinaryCache::SetFolder({}, {});
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void BM_RendererStartCached(benchmark::State& state) { RendererStart(state, true); }
void BM_RendererStartCompiled(benchmark::State& state) { RendererStart(state, false); }

}  // namespace

BENCHMARK(BM_RendererStartCached)->Name("RendererStart/cached")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_RendererStartCompiled)->Name("RendererStart/compiled")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_WindowedGameScene)->Name("WindowedGameScene/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearAndSwapFloor)->Name("WindowedGameScene/floor")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WindowedGameScenePasses)->Name("WindowedGameScenePasses")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();
