/*
 * Runs the real game scene from the default content root for a few frames and checks what start-up
 * leaves behind: the manager singletons, the current application scene in its main menu state with
 * a camera, and the ambience sound in the audio backend's play record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/camera/camera_controller.h"
#include "game/framework/application.h"
#include "game/framework/application_scene.h"
#include "game/framework/audio_manager.h"
#include "game/framework/game_manager.h"
#include "game/framework/haptics_manager.h"
#include "game/framework/view_state.h"

using namespace engine;
using Corvane::Controlling::Application;

namespace {

// The shipped game scene, started headless as the game starts it.
TEST(GameScene, StartsTheManagersEntersTheMainMenuAndPlaysTheAmbienceOnTheMusicChannel) {
  // Time and Application are process-wide, so what earlier tests left in them is cleared first.
  Time::Reset();
  Application::Instance().ResetForTests();
  ScopedPrefs prefs;
  // This has to end up with a NullAudioBackend: the cast further down depends on it, and its play
  // records are the evidence for the ambience.
  Audio::InitBackend(true);
  Content content = Content::Open(Content::DefaultRoot());
  ASSERT_TRUE(content.ok()) << content.errors().ToString();
  World world;
  world.MakeCurrent();
  content.MakeCurrent();
  content.Install(world);
  ASSERT_TRUE(world.LoadScene("GameScene"));
  // Three frames, 0.05 s in all, give the scene's start-up steps time to run.
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);

  EXPECT_NE(Corvane::Core::GameManager::Instance(), nullptr);
  EXPECT_NE(Corvane::Controlling::Core::AudioManager::Instance(), nullptr);
  EXPECT_NE(::HapticsManager::Instance(), nullptr);
  ApplicationScene* scene = Application::Instance().CurrentScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->CurrentViewState);
  EXPECT_EQ(scene->CurrentViewState->Name, "MainMenu");
  ASSERT_NE(scene->CurrentCameraController(), nullptr);
  EXPECT_NE(world.Find("Camera Target"), nullptr);

  auto* backend = dynamic_cast<NullAudioBackend*>(&Audio::System().backend());
  ASSERT_NE(backend, nullptr);
  const auto& plays = backend->plays();
  auto ambience = std::find_if(plays.begin(), plays.end(), [](const PlayRecord& p) { return p.clip == "ambience"; });
  // Guards the dereferences that follow if no such clip was played.
  ASSERT_NE(ambience, plays.end());
  EXPECT_EQ(ambience->source, "Music Channel 1");
  EXPECT_FALSE(ambience->oneShot);
  Audio::Shutdown();
}

}  // namespace
