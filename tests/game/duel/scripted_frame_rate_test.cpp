// The shipped game's first level played by its script at frame rates from 60 frames a second down to 5: the
// swipes, a few of which share a frame at the slow rates, hit the same zones as at 60 and the level is won.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/quit_request.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/headless_runner.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/shell/application.h"

namespace {

struct Played {
  bool won = false;
  std::vector<std::string> shots;  // the shot lines without their frame numbers
};

Played PlayLevelOne(float frameTime) {
  engine::Time::Reset();
  engine::ClearQuitRequest();
  engine::AudioListener::ResetGlobals();
  Corvane::Controlling::Application::Instance().ResetForTests();
  engine::Audio::InitBackend(true);
  Played played;
  {
    engine::ScopedSinkLevel detail(engine::LogType::Debug);  // the shot lines are detail lines
    engine::ScopedPrefs prefs;
    engine::Content content = engine::Content::Open(engine::Content::DefaultRoot());
    engine::World world;
    world.MakeCurrent();
    world.AddSystem<engine::InputSystem>(std::make_shared<engine::ScriptedInputBackend>(
        engine::LoadInputScript(std::string(DUEL_TEST_DATA_DIR) + "/scripts/level1_win.txt")));
    content.MakeCurrent();
    content.Install(world);
    engine::HeadlessRunner::Options options;
    options.frameTime = frameTime;
    options.seconds = 14;
    options.seed = 7;
    engine::HeadlessRunner runner(world, options);
    EXPECT_TRUE(content.ok() && world.LoadScene("GameScene"));
    runner.Run();
    for (const std::string& line : runner.Transcript()) {
      const std::string message = line.substr(line.find(' ') + 1);
      if (message == "Entered view state LevelSuccess.") played.won = true;
      if (message.rfind("Debug: Player shot", 0) == 0) played.shots.push_back(message);
    }
  }
  engine::Audio::Shutdown();
  engine::AudioListener::ResetGlobals();
  return played;
}

TEST(ScriptedFrameRate, LevelOnesSwipesHitAlikeFromSixtyFramesASecondDownToFive) {
  const Played atSixty = PlayLevelOne(1.0f / 60.0f);
  ASSERT_TRUE(atSixty.won);
  ASSERT_FALSE(atSixty.shots.empty());
  for (const std::string& shot : atSixty.shots) EXPECT_EQ(shot.find("missed"), std::string::npos) << shot;
  for (float framesPerSecond : {30.0f, 25.0f, 15.0f, 10.0f, 5.0f}) {
    SCOPED_TRACE(::testing::Message() << framesPerSecond << " frames a second");
    const Played slow = PlayLevelOne(1.0f / framesPerSecond);
    EXPECT_TRUE(slow.won);
    EXPECT_EQ(slow.shots, atSixty.shots);
  }
}

}  // namespace
