// Frame time in a 720x1280 window (software OpenGL under Xvfb in CI): the demo scene of primitives with a soft
// shadow, against the same window doing nothing but clear, GUI and swap. Skipped without a display.
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/windowed_runner.h"
#include "engine/render/demo_scene.h"
#include "engine/render/gl_renderer.h"

namespace {

void RunFrames(benchmark::State& state, bool withScene) {
  engine::Time::Reset();
  engine::World world;
  if (withScene) engine::BuildPrimitiveDemoScene(world);
  engine::WindowedRunner::Options options;
  options.window.vsync = false;
  engine::WindowedRunner runner(world, options);
  engine::WindowedRunner::Result opened = runner.Open();
  if (!opened.ok()) {
    state.SkipWithError(opened.message.c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) runner.StepFrame();  // shaders and shadow map warm
  long long trianglesBefore = runner.renderer()->trianglesDrawn();
  for (auto _ : state) runner.StepFrame();
  state.counters["triangles/frame"] = benchmark::Counter(
      double(runner.renderer()->trianglesDrawn() - trianglesBefore) / double(std::max<int64_t>(state.iterations(), 1)));
}

void BM_RenderDemoScene(benchmark::State& state) { RunFrames(state, true); }
void BM_RenderClearAndSwap(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_RenderDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
