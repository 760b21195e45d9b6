#pragma once
// The shipped game played by the autoplay bot in this process, as `duel --autoplay` plays it headless: the
// scene from its main menu, a fresh in-memory store, the bot as the only input, the headless runner's clock
// and transcript. Tests and the whole-level benchmark share it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/content/content.h"
#include "engine/core/quit_request.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/headless_runner.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/autoplay/autoplay_run.h"
#include "game/shell/application.h"

namespace corvane_test {

class AutoplaySession {
 public:
  explicit AutoplaySession(Corvane::Autoplay::AutoplayOptions options, bool keepTranscript = true,
                           const std::string& contentDir = engine::Content::DefaultRoot())
      : content(engine::Content::Open(contentDir)) {
    engine::Time::Reset();
    engine::ClearQuitRequest();
    engine::AudioListener::ResetGlobals();
    Corvane::Controlling::Application::Instance().ResetForTests();
    engine::Audio::InitBackend(true);
    world.MakeCurrent();
    run = std::make_unique<Corvane::Autoplay::AutoplayRun>(world, options);
    world.AddSystem<engine::InputSystem>(run->Bot());
    content.MakeCurrent();
    content.Install(world);
    engine::HeadlessRunner::Options ro;
    ro.seed = options.Seed;
    ro.keepTranscript = keepTranscript;
    runner = std::make_unique<engine::HeadlessRunner>(world, ro);
    loaded = content.ok() && world.LoadScene("GameScene");
  }
  ~AutoplaySession() {
    run.reset();
    runner.reset();
    engine::Audio::Shutdown();
    engine::ClearQuitRequest();
    engine::AudioListener::ResetGlobals();
  }

  // One frame; true once the run is over.
  bool Step() {
    runner->StepFrame();
    return run->Finished();
  }
  // Frames until the run is over or the game time passes `seconds`; false when the time ran out first.
  bool PlayFor(double seconds) {
    while (engine::Time::GameTimeD() < seconds)
      if (Step()) return true;
    return false;
  }
  const std::vector<std::string>& Transcript() const { return runner->Transcript(); }

  engine::ScopedPrefs prefs;
  engine::Content content;
  engine::World world;
  std::unique_ptr<Corvane::Autoplay::AutoplayRun> run;
  std::unique_ptr<engine::HeadlessRunner> runner;
  bool loaded = false;
};

}  // namespace corvane_test
