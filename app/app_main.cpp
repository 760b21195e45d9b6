#include "app/app_main.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>

#include "app/cli.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/audio/audio.h"
#include "engine/audio/clip_cache.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/core/log.h"
#include "engine/core/quit_request.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics_backend.h"
#include "engine/haptics/log_haptics_backend.h"
#include "engine/haptics/null_haptics_backend.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/driver_preload.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/paths.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/web_storage.h"
#include "engine/platform/windowed_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/write_notifying_store.h"
#include "engine/render/program_binary_cache.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/ui_dump.h"
#include "game/autoplay/autoplay_run.h"
#include "game/progress/player_progress.h"
#include "game/screens/save_problem_notice.h"
#include "game/services/service_environment.h"

namespace duel_app {
namespace {

constexpr const char* kFirstScene = "GameScene";
constexpr const char* kAppFolder = "corvane-duel";  // data, state and install folders
constexpr const char* kWindowTitle = "Corvane Duel";
// The first lines of the cache files: the players' caches hold files that begin so.
constexpr const char* kClipFileMagic = "corvane-clip 1";
constexpr const char* kProgramFileMagic = "corvane-program 1";
// The browser build has one thread: work meant to run beside the start runs where it is waited for.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBeside = std::launch::deferred;
#else
constexpr std::launch kBeside = std::launch::async;
#endif

// A screenshot is only drawn in a window, so "run with --headless" would send its user to a refusal.
std::string NoDisplayMessage(const AppOptions& o) {
  if (!o.screenshot.empty())
    return "no display available; --screenshot draws in a window (run it under xvfb-run for a virtual display)";
  return engine::kNoDisplayMessage;
}

// Runs the loaded world without a window until the limit; the default limit keeps a forgotten run finite.
// The scene is loaded inside the run so the transcript holds its start-up lines.
int RunHeadless(const AppOptions& o, engine::World& world, const std::function<bool()>& loadScene,
                const std::function<bool()>& stop) {
  engine::HeadlessRunner::Options ro;
  ro.frames = o.frames;
  ro.seconds = o.seconds;
  // A long autoplay run would otherwise hold every line it logged.
  ro.keepTranscript = !o.transcript.empty();
  // The bot ends its own run (and gives up on a game that stands still).
  if (ro.frames < 0 && ro.seconds < 0 && !o.autoplay) {
    ro.seconds = 10;
    engine::Log::Message("Headless run without a limit: stopping after 10 seconds of game time.");
  }
  ro.seed = o.seed;
  engine::Log::Debug("Headless runner: " + std::to_string(ro.frameTime) + " s a frame, seed " +
                     std::to_string(ro.seed));
  engine::HeadlessRunner runner(world, ro);
  engine::ClearQuitRequest();
  runner.SetStopWhen(stop);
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

// The installed 64 px icon, found like the content relative to the program; no icon when it is missing.
void LoadWindowIcon(engine::WindowOptions& window) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::string path = (exe.parent_path() / DUEL_ICON_RELATIVE).lexically_normal().string();
  engine::PixelImage icon;
  std::string error;
  if (!engine::ReadPng(path, icon, error) || icon.width != icon.height) {
    engine::Log::Debug("No window icon: " + error);
    return;
  }
  window.iconSize = icon.width;
  window.iconRgba = std::move(icon.rgba);
}

int RunWindowed(const AppOptions& o, engine::World& world, const std::function<bool()>& loadScene,
                const std::function<bool()>& stop, const std::string& driverListFile, engine::DriverPreload& preload) {
  engine::WindowedRunner::Options ro;
  ro.driverListFile = driverListFile;
  ro.preloadedLibraries = preload.Wait();
  engine::Log::Debug("Window libraries loaded ahead: " + std::to_string(ro.preloadedLibraries.size()));
  ro.window.title = kWindowTitle;
  ro.window.className = kAppFolder;  // the desktop entry's StartupWMClass
  LoadWindowIcon(ro.window);
  ro.window.width = o.width;
  ro.window.height = o.height;
  ro.window.fullscreen = o.fullscreen;
  ro.frames = o.frames;
  ro.seconds = o.seconds;
  ro.screenshotPath = o.screenshot;
  if (o.renderScale > 0) engine::QualitySettings::SetRenderScale(static_cast<float>(o.renderScale));
  if (!o.screenshot.empty() && ro.frames < 0 && ro.seconds < 0) ro.frames = 5;
  // A script drives the window instead of the mouse, so a scripted run can end in a screenshot. It keeps the
  // game's own clock, as headless: the same frames get the same input and the run ends at the same frame,
  // however slowly the window draws.
  ro.installSdlInput = o.script.empty() && !o.autoplay;
  if (!o.script.empty()) ro.fixedFrameTime = engine::FrameClock::DEFAULT_FRAME_TIME;
  ro.keepTranscript = !o.transcript.empty();
  const uint32_t seed = o.seedGiven ? o.seed : static_cast<uint32_t>(std::time(nullptr));
  engine::Log::Debug("Random seed " + std::to_string(seed));
  engine::Random::InitState(seed);
#ifdef __EMSCRIPTEN__
  // The browser's main loop goes on after this frame is gone (see WindowedRunner::Run): the runner lives on.
  engine::WindowedRunner& runner = *new engine::WindowedRunner(world, ro);
#else
  engine::WindowedRunner runner(world, ro);
#endif
  engine::ClearQuitRequest();
  runner.SetStopWhen(stop);
  engine::WindowedRunner::Result opened = runner.Open();
  if (opened.status == engine::WindowedRunner::Status::NoDisplay) {
    std::fprintf(stderr, "duel: %s\n", NoDisplayMessage(o).c_str());
    return 2;
  }
  if (!opened.ok()) {
    std::fprintf(stderr, "duel: %s\n", opened.message.c_str());
    return 1;
  }
  if (!o.dumpUi.empty()) world.AddSystem<engine::UiDumpKeySystem>(o.dumpUi);
  if (!loadScene()) return 2;
  engine::WindowedRunner::Result result = runner.Run();
  if (!result.ok()) {
    std::fprintf(stderr, "duel: %s\n", result.message.c_str());
    return 1;
  }
  if (!o.transcript.empty() && !runner.WriteTranscript(o.transcript)) {
    std::fprintf(stderr, "duel: cannot write the transcript to '%s'\n", o.transcript.c_str());
    return 1;
  }
  if (!o.dumpUi.empty() && !engine::WriteUiDump(world, o.dumpUi)) return 1;
  return 0;
}

// The ordinary lines a player at a terminal needs: where the files are and how an autoplay run went. The rest of
// a session (hundreds of screen and bus lines a minute) stays in the log file.
bool IsSummaryLine(const engine::LogLine& line) {
  for (const char* prefix : {"Data folder: ", "Log file: ", "Content folder: ", "Preference store: ", "Autoplay"})
    if (line.message.rfind(prefix, 0) == 0) return true;
  return false;
}

// The terminal shows the chosen level; the log file always keeps info and above, so the resolved paths the
// README promises are in it even under --log-level warning. Without --log-level a window or the bot shows only
// the summary lines, warnings and errors there; a headless run shows every line, as its transcript does.
void StartLogging(engine::LogType level, bool quietTerminal, const engine::GamePaths& paths) {
  const engine::LogType fileLevel = level == engine::LogType::Debug ? engine::LogType::Debug : engine::LogType::Log;
  engine::Log::SetSinkLevel(fileLevel);
  auto terminal = std::make_shared<engine::TerminalSink>();
  terminal->SetMinimum(quietTerminal ? engine::LogType::Warning : level);
  if (quietTerminal) terminal->SetAlsoPass(IsSummaryLine);
  engine::Log::AddSink(terminal);
  auto fileSink = std::make_shared<engine::FileSink>(paths.logFile(), true);
  fileSink->SetMinimum(fileLevel);
  if (fileSink->IsOpen()) engine::Log::AddSink(fileSink);
  else engine::Log::Warning("Cannot open the log file " + paths.logFile() + "; logging to the terminal only.");
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
  AppOptions o;
  std::string error;
  const ParseResult parsed = ParseCommandLine(argc, argv, o, error);
  if (parsed == ParseResult::ExitUsage) {
    std::fprintf(stderr, "duel: %s\n", error.c_str());
    return 2;
  }
  if (parsed == ParseResult::Version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // The installed layout's content folder, found from the program's own place (the build tree has the same).
  engine::Content::SetDefaultRoot(engine::Content::BesideProgram(DUEL_CONTENT_RELATIVE));
  const std::string contentDir = o.contentDir.empty() ? engine::Content::DefaultRoot() : o.contentDir;
  if (parsed == ParseResult::Help) {
    engine::Content content = engine::Content::Open(contentDir);
    std::fputs(HelpText(content.database()->sceneNames(), contentDir, kFirstScene).c_str(), stdout);
    return 0;
  }
  const std::string scene = o.scene.empty() ? std::string(kFirstScene) : o.scene;
  if (o.checkContent) return engine::RunContentCheck(contentDir, scene);

  // Everything a user can get wrong is reported before anything is shown or written, one line each: the script,
  // the display, the content and the scene (the audio drivers' own noise goes to the log as debug lines).
  std::shared_ptr<engine::ScriptedInputBackend> scripted;
  if (!o.script.empty()) {
    try {
      scripted = std::make_shared<engine::ScriptedInputBackend>(engine::LoadInputScript(o.script));
    } catch (const engine::InputScriptError& e) {
      std::fprintf(stderr, "duel: --script: %s\n", e.what());
      return 2;
    }
  }
  const bool headless = o.headless;  // --autoplay without a window has set it
  // Nothing is shown and nothing is written before the content is known good, but a window's start does not
  // wait for it: the audio device starts opening first (on some machines its driver's search for a device takes
  // as long as the rest of the start), then the content is read on a worker while the display is probed (the probe
  // mostly waits on the display server and reads the input method's tables).
  const engine::GamePaths paths = engine::ResolveGamePaths({kAppFolder, "DUEL_DATA_DIR", "duel.log"}, o.dataDir);
  // Clips read from and write to the disk cache from the first warm-up on.
  engine::ClipCache::Instance().SetDiskFolder(paths.cacheDir + "/clips", kClipFileMagic);
  engine::ProgramBinaryCache::SetFolder(paths.cacheDir + "/programs", kProgramFileMagic);
  // Every return from here ends the device's opening (its worker uses the mixer) before the statics go.
  struct AudioShutdown {
    ~AudioShutdown() { engine::Audio::Shutdown(); }
  } audioShutdown;
  // Before the first worker: the display's settings go into the environment, which the audio worker reads.
  if (!headless) engine::SetWindowClassEnvironment(kAppFolder);
  engine::Audio::InitBackend(headless);
  // The window's driver libraries of the last start load beside the rest of the start up to the window's opening;
  // after the audio driver's start, which loads a library itself and would wait for theirs.
  const std::string driverListFile = paths.cacheDir + "/window-libraries";
  engine::DriverPreload preload;
  std::future<engine::Content> reading =
      std::async(headless ? std::launch::deferred : kBeside, [&contentDir] { return engine::Content::Open(contentDir); });
  if (!headless) preload.Start(driverListFile);
  if (!headless && !engine::ProbeDisplay(kAppFolder).ok()) {
    std::fprintf(stderr, "duel: %s\n", NoDisplayMessage(o).c_str());
    return 2;
  }
  engine::Content content = reading.get();
  engine::ContentErrorList startErrors = engine::CheckStartable(content, scene);
  if (content.database()->fileCount() == 0) {
    std::fprintf(stderr, "duel: the content folder '%s' has no content (no .json files)\n", contentDir.c_str());
    return 1;
  }
  if (!content.ok()) {
    for (const auto& e : engine::RootCausesFirst(content.errors())) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "duel: the content in '%s' has errors; nothing was started\n", contentDir.c_str());
    return 1;
  }
  if (!startErrors.empty()) {
    std::fprintf(stderr, "duel: no scene named '%s' (scenes: %s)\n", scene.c_str(),
                 engine::SceneList(content).c_str());
    return 2;
  }

  engine::LogType level = engine::LogType::Log;
  engine::ParseLogLevel(o.logLevel, level);
  StartLogging(level, !o.logLevelGiven && (!headless || o.autoplay), paths);
  if (engine::Log::DebugEnabled()) {
    std::string line = "Command line:";
    for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
    engine::Log::Debug(line);
  }
  engine::Log::Message("Data folder: " + paths.dataDir);
  engine::Log::Message("Log file: " + paths.logFile());
  engine::Log::Message("Content folder: " + contentDir);
  // Debug: the transcripts hold the info lines, and the cache folder is no saved data.
  engine::Log::Debug("Cache folder: " + paths.cacheDir);
  engine::Log::Debug("Content: " + std::to_string(content.database()->fileCount()) + " files; scenes " +
                     engine::SceneList(content));

  engine::SqlitePreferenceStore::Options storeOptions;
  storeOptions.progress = Corvane::Dueling::PlayerProgress::SavedProgress;
  storeOptions.copyFolderPrefix = "duel-prefs-";
  auto store = std::make_shared<engine::SqlitePreferenceStore>(
      std::filesystem::path(paths.dataDir) / engine::SqlitePreferenceStore::FILE_NAME, storeOptions);
  engine::Log::Message("Preference store: " + store->Path().string());
#ifdef __EMSCRIPTEN__
  // In the browser the store's folder reaches lasting storage only when copied there: after every write.
  engine::Prefs::SetCurrent(std::make_shared<engine::WriteNotifyingStore>(store, engine::SyncSavedData));
#else
  engine::Prefs::SetCurrent(store);
#endif
  {
    using Corvane::Integration::DeploymentSettings;
    using Corvane::Integration::ServiceEnvironment;
    DeploymentSettings settings = DeploymentSettings::Load(o.settings, paths.dataDir);
    Corvane::Integration::ServiceBackends backends = ServiceEnvironment::LocalBackends(paths.dataDir, settings);
    ServiceEnvironment::Install(std::move(settings), std::move(backends));
  }

  // The clips the content lists render beside the start (the device's warm-up ran before they were read).
  if (!headless) engine::ClipCache::Instance().WarmUp();
  engine::Haptics::SetBackend(headless ? std::shared_ptr<engine::HapticsBackend>(std::make_shared<engine::NullHapticsBackend>())
                                       : std::make_shared<engine::LogHapticsBackend>());

  engine::World world;
  world.MakeCurrent();
  std::unique_ptr<Corvane::Autoplay::AutoplayRun> autoplay;
  if (o.autoplay) {
    Corvane::Autoplay::AutoplayOptions ao;
    ao.Skill = o.skill;
    ao.Seed = o.seed;
    ao.Levels = o.levels;
    ao.Retries = o.retries;
    ao.ReportPath = o.report;
    autoplay = std::make_unique<Corvane::Autoplay::AutoplayRun>(world, std::move(ao));
  }
  // Input first: every later system and component reads this frame's input.
  std::shared_ptr<engine::InputBackend> input = scripted;
  if (autoplay) input = autoplay->Bot();
  if (!input) input = std::make_shared<engine::ScriptedInputBackend>();
  world.AddSystem<engine::InputSystem>(input);
  engine::Screen::SetResolution(o.width, o.height);
  content.MakeCurrent();
  content.Install(world);
  engine::AnimatorControllerLibrary::SetContentRoot(contentDir);
  auto loadScene = [&] {
    if (!world.LoadScene(scene)) {
      std::fprintf(stderr, "duel: no scene named '%s'\n", scene.c_str());
      return false;
    }
    engine::Log::Message("Scene " + scene + " loaded.");
    // Beside every scene: the player is told when progress cannot be saved.
    engine::GameObject* notice = world.CreateGameObject("SaveProblemNotice");
    notice->AddComponent<Corvane::Dueling::SaveProblemNotice>();
    world.DontDestroyOnLoad(notice);
    return true;
  };
  auto stop = [&] { return engine::QuitRequested() || (autoplay && autoplay->Finished()); };
  int rc = headless ? RunHeadless(o, world, loadScene, stop)
                    : RunWindowed(o, world, loadScene, stop, driverListFile, preload);
  if (autoplay) {
    if (!autoplay->Finish() && rc == 0) rc = 1;
    if (autoplay->Stuck() && rc == 0) rc = 1;
  }
  engine::Audio::Shutdown();
  Corvane::Integration::ServiceEnvironment::Reset();  // the event report sends what it still holds
  // The last moment's sync and backup finish while the log file still takes what they report.
  store->WaitForCheckpoints();
  return rc;
}

}  // namespace duel_app
