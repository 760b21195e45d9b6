// The game played in a 720x1280 window (software OpenGL under Xvfb in CI) by an input script, the frame cap
// lifted, every frame advancing the game by 1/60 s so the same frames are drawn at any speed:
//   WindowedPlay/win   level 1 won by upward drags, on a store whose reward chest is nearly full, so the
//                      success screen and the opened chest follow
//   WindowedPlay/loss  level 1 with no aim at all: the gang shoots first and the failure screen shows
//   WindowedPlay/loss_scale_percent/N   the loss with the 3D scene drawn at N% of the window's resolution
//                      (the two above use the default render scale)
// Each game frame is followed by a frame of the floor in the same window and process: clear colour and depth,
// swap. Frames are grouped by what the screen shows (read from the game's own log lines); for each group the
// counters hold the median frame, the median floor frame beside it and their ratio, and the passes of the
// frames drawn with the pass timer on (every other frame; those frames are not in the median, the timer's
// waits slow them). scripts/bench prints them as a table and names each group over 3x its floor.
// Skipped without a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/quit_request.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/windowed_runner.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/gl.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/quality_settings.h"
#include "game/shell/application.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

// What the screen shows, from the lines the game logs as it moves on. Later matches in a frame win.
struct StateMark {
  const char* line;
  const char* state;
};
constexpr StateMark kMarks[] = {
    {"Entered view state MainMenu.", "menu"},
    {"Entered view state Transition.", "transition"},
    {"ShowIngameStoreCanvasEvent ()", "store"},
    {"StartCountdownEvent ()", "countdown"},
    {"PlayerFirstInputEvent ()", "aiming"},
    {"EndCountdownEvent ()", "aiming"},
    {"EnableUiGameControlsEvent (False)", "shootout"},
    {"Entered view state LevelSuccess.", "results"},
    {"Entered view state LevelFailed.", "results"},
    {"ShowRewardClaimScreenEvent ()", "chest"},
};

struct StateFigures {
  int order = 0;  // first seen
  std::vector<double> frame, floor;
  double passMs[engine::kGlPassCount] = {};
  int timedFrames = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ClearAndSwap(engine::Window& window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.SwapBuffers();
}

void Play(benchmark::State& state, const char* script, double seconds, bool nearlyFullChest, float renderScale) {
  engine::Time::Reset();
  engine::QualitySettings::SetRenderScale(renderScale);
  engine::Content content = engine::Content::Open(engine::Content::DefaultRoot());
  if (!content.ok()) return state.SkipWithError("the shipped content has errors");
  engine::InputScript input;
  try {
    input = engine::LoadInputScript(std::string(DUEL_TEST_DATA_DIR) + "/scripts/" + script);
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  if (nearlyFullChest) store->SetFloat("Dueling.RewardProgress", 0.91f);
  engine::Prefs::SetCurrent(store);
  engine::Audio::InitBackend(true);
  std::map<std::string, StateFigures> figures;
  std::string current = "menu";
  int subscription = engine::Log::Subscribe([&](const std::string& message, const std::string&, engine::LogType) {
    for (const StateMark& m : kMarks)
      if (message.find(m.line) != std::string::npos) current = m.state;
  });
  for (auto _ : state) {
    // As a fresh process would start: what an earlier play in this process left behind goes.
    engine::ClearQuitRequest();
    engine::AudioListener::ResetGlobals();
    Corvane::Controlling::Application::Instance().ResetForTests();
    engine::Random::InitState(5);
    engine::World world;
    world.MakeCurrent();
    world.AddSystem<engine::InputSystem>(std::make_shared<engine::ScriptedInputBackend>(input));
    engine::Screen::SetResolution(kWidth, kHeight);
    content.MakeCurrent();
    content.Install(world);
    engine::WindowedRunner::Options options;
    options.window.width = kWidth;
    options.window.height = kHeight;
    options.window.vsync = false;
    options.installSdlInput = false;
    options.fixedFrameTime = 1.0 / 60.0;
    options.seconds = seconds;
    engine::WindowedRunner runner(world, options);
    engine::WindowedRunner::Result opened = runner.Open();
    if (!opened.ok()) {
      state.SkipWithError(opened.message.c_str());
      break;
    }
    if (!world.LoadScene("GameScene")) {
      state.SkipWithError("no GameScene");
      break;
    }
    engine::GlPassTimer& timer = runner.renderer()->passTimer();
    for (int64_t frame = 0;; ++frame) {
      engine::Time::SetTargetFrameRate(-1);  // the game caps at 60; the cost of a frame is wanted
      std::string shown = current;  // the state the frame starts in is the one it draws
      bool timed = frame % 2 == 1;
      timer.SetEnabled(timed);
      auto start = std::chrono::steady_clock::now();
      if (!runner.StepFrame()) break;
      double ms = MsSince(start);
      StateFigures& f = figures.try_emplace(shown).first->second;
      if (f.frame.empty() && f.timedFrames == 0) f.order = int(figures.size());
      if (timed) {
        for (int i = 0; i < engine::kGlPassCount; ++i) f.passMs[i] += timer.milliseconds(engine::GlPass(i));
        ++f.timedFrames;
        timer.SetEnabled(false);
      } else {
        f.frame.push_back(ms);
      }
      start = std::chrono::steady_clock::now();
      ClearAndSwap(*runner.window());
      f.floor.push_back(MsSince(start));
    }
    state.SetIterationTime(1);
  }
  engine::Log::Unsubscribe(subscription);
  engine::QualitySettings::Reset();
  engine::Audio::Shutdown();
  engine::Time::Reset();
  for (auto& [name, f] : figures) {
    if (f.frame.empty()) continue;
    double frame = Median(f.frame), floor = Median(f.floor);
    std::string key = std::to_string(f.order) + "." + name + ".";
    state.counters[key + "frames"] = double(f.frame.size() + size_t(f.timedFrames));
    state.counters[key + "frame_ms"] = frame;
    state.counters[key + "floor_ms"] = floor;
    state.counters[key + "ratio"] = floor > 0 ? frame / floor : 0;
    for (int i = 0; i < engine::kGlPassCount; ++i)
      if (f.timedFrames)
        state.counters[key + engine::GlPassTimer::Name(engine::GlPass(i)) + "_ms"] = f.passMs[i] / f.timedFrames;
  }
}

constexpr float kDefaultScale = engine::QualitySettings::kDefaultRenderScale;
void BM_WindowedPlayWin(benchmark::State& state) { Play(state, "level1_win_open_chest.txt", 22, true, kDefaultScale); }
void BM_WindowedPlayLoss(benchmark::State& state) { Play(state, "level1_idle_loses.txt", 15, false, kDefaultScale); }
// The loss again at other render scales: what the default saves, and what a scale lower still would.
void BM_WindowedPlayLossScaled(benchmark::State& state) {
  Play(state, "level1_idle_loses.txt", 15, false, float(state.range(0)) / 100.0f);
}

}  // namespace

// One play is long and its medians are over hundreds of frames: it is not repeated.
BENCHMARK(BM_WindowedPlayWin)->Name("WindowedPlay/win")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_WindowedPlayLoss)->Name("WindowedPlay/loss")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_WindowedPlayLossScaled)->Name("WindowedPlay/loss_scale_percent")->ArgName("")->Arg(100)->Arg(75)->Arg(35)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);
