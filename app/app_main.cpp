#include "app/app_main.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "app/cli.h"
#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics_backend.h"
#include "engine/haptics/log_haptics_backend.h"
#include "engine/haptics/null_haptics_backend.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/paths.h"
#include "engine/platform/windowed_runner.h"
#include "engine/core/random.h"
#include "engine/ui/log_window.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace duel_app {
namespace {

constexpr const char* kFirstScene = "GameScene";

std::string ChooseScene(const AppOptions& o, const engine::Content& content) {
  if (!o.scene.empty()) return o.scene;
  auto names = content.database()->sceneNames();
  for (const auto& n : names)
    if (n == kFirstScene) return n;
  return names.empty() ? std::string() : names.front();
}

// Runs the loaded world without a window until the limit; the default limit keeps a forgotten run finite.
// The scene is loaded inside the run so the transcript holds its start-up lines.
int RunHeadless(const AppOptions& o, engine::World& world, const std::function<bool()>& loadScene) {
  engine::HeadlessRunner::Options ro;
  ro.frames = o.frames;
  ro.seconds = o.seconds;
  if (ro.frames < 0 && ro.seconds < 0) {
    ro.seconds = 10;
    engine::Log::Message("Headless run without a limit: stopping after 10 seconds of game time.");
  }
  ro.seed = o.seed;
  engine::HeadlessRunner runner(world, ro);
  if (!loadScene()) return 2;
  runner.Run();
  if (!o.transcript.empty() && !runner.WriteTranscript(o.transcript)) {
    std::fprintf(stderr, "duel: cannot write the transcript to '%s'\n", o.transcript.c_str());
    return 1;
  }
  if (!o.dumpUi.empty() && !engine::WriteUiDump(world, o.dumpUi)) return 1;
  engine::Log::Message("Headless run finished after " + std::to_string(runner.framesRun()) + " frames.");
  return 0;
}

// Opens the window first so a machine without a display fails before the game starts.
int RunWindowed(const AppOptions& o, engine::World& world, const std::function<bool()>& loadScene) {
  engine::WindowedRunner::Options ro;
  ro.window.width = o.width;
  ro.window.height = o.height;
  ro.window.fullscreen = o.fullscreen;
  ro.frames = o.frames;
  ro.seconds = o.seconds;
  ro.screenshotPath = o.screenshot;
  if (!o.screenshot.empty() && ro.frames < 0 && ro.seconds < 0) ro.frames = 5;
  // A script drives the window instead of the mouse, so a scripted run can end in a screenshot.
  ro.installSdlInput = o.script.empty();
  engine::Random::InitState(o.seedGiven ? o.seed : static_cast<uint32_t>(std::time(nullptr)));
  engine::WindowedRunner runner(world, ro);
  engine::WindowedRunner::Result opened = runner.Open();
  if (opened.status == engine::WindowedRunner::Status::NoDisplay) {
    std::fprintf(stderr, "duel: %s\n", engine::kNoDisplayMessage);
    return 2;
  }
  if (!opened.ok()) {
    std::fprintf(stderr, "duel: %s\n", opened.message.c_str());
    return 1;
  }
  world.AddSystem<engine::LogWindowSystem>();
  if (!o.dumpUi.empty()) world.AddSystem<engine::UiDumpKeySystem>(o.dumpUi);
  if (!loadScene()) return 2;
  engine::WindowedRunner::Result result = runner.Run();
  if (!result.ok()) {
    std::fprintf(stderr, "duel: %s\n", result.message.c_str());
    return 1;
  }
  if (!o.dumpUi.empty() && !engine::WriteUiDump(world, o.dumpUi)) return 1;
  return 0;
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
  AppOptions o;
  std::string error, text;
  switch (ParseCommandLine(argc, argv, o, error, text)) {
    case ParseResult::ExitOk: std::fputs(text.c_str(), stdout); return 0;
    case ParseResult::ExitUsage: std::fprintf(stderr, "duel: %s\n", error.c_str()); return 2;
    case ParseResult::Run: break;
  }
  const std::string contentDir = o.contentDir.empty() ? engine::Content::DefaultRoot() : o.contentDir;
  if (o.checkContent) return engine::RunContentCheck(contentDir);

  // Input scripts are outside data: a bad one is a usage error, reported before anything starts.
  std::shared_ptr<engine::ScriptedInputBackend> scripted;
  if (!o.script.empty()) {
    try {
      scripted = std::make_shared<engine::ScriptedInputBackend>(engine::LoadInputScript(o.script));
    } catch (const engine::InputScriptError& e) {
      std::fprintf(stderr, "duel: %s\n", e.what());
      return 2;
    }
  }

  engine::LogType level = engine::LogType::Log;
  engine::ParseLogLevel(o.logLevel, level);
  engine::Log::SetSinkLevel(level);
  engine::Log::AddSink(std::make_shared<engine::TerminalSink>());
  engine::GamePaths paths = engine::ResolveGamePaths(o.dataDir);
  auto fileSink = std::make_shared<engine::FileSink>(paths.logFile(), true);
  if (fileSink->IsOpen()) engine::Log::AddSink(fileSink);
  else engine::Log::Warning("Cannot open the log file " + paths.logFile() + "; logging to the terminal only.");
  engine::Log::Message("Data folder: " + paths.dataDir);
  engine::Log::Message("Log file: " + paths.logFile());
  engine::Log::Message("Content folder: " + contentDir);

  engine::Content content = engine::Content::Open(contentDir);
  if (!content.ok()) {
    for (const auto& e : content.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "duel: the content in '%s' has errors; nothing was started\n", contentDir.c_str());
    return 1;
  }
  auto store = engine::SqlitePreferenceStore::OpenInDirectory(paths.dataDir);
  engine::Log::Message("Preference store: " + store->Path().string());
  engine::Prefs::SetCurrent(store);

  const bool headless = o.headless;
  engine::Audio::InitBackend(headless);
  engine::Haptics::SetBackend(headless ? std::shared_ptr<engine::HapticsBackend>(std::make_shared<engine::NullHapticsBackend>())
                                       : std::make_shared<engine::LogHapticsBackend>());

  engine::World world;
  world.MakeCurrent();
  // Input first: every later system and component reads this frame's input.
  world.AddSystem<engine::InputSystem>(scripted ? scripted : std::make_shared<engine::ScriptedInputBackend>());
  engine::Screen::SetResolution(o.width, o.height);
  content.MakeCurrent();
  content.Install(world);
  const std::string scene = ChooseScene(o, content);
  auto loadScene = [&] {
    if (scene.empty() || !world.LoadScene(scene)) {
      std::fprintf(stderr, "duel: no scene named '%s'\n", scene.c_str());
      return false;
    }
    engine::Log::Message("Scene " + scene + " loaded.");
    return true;
  };
  int rc = headless ? RunHeadless(o, world, loadScene) : RunWindowed(o, world, loadScene);
  engine::Audio::Shutdown();
  return rc;
}

}  // namespace duel_app
