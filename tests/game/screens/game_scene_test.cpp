/*
 * Loads the real game scene with the null audio backend and steps it frame by frame. One test
 * checks what stands after start-up: the managers, the main menu view and the looping-channel
 * ambience. The other follows a view change, in which the camera rig's position decides the frame
 * that enters the next view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/camera/camera_controller.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/haptics_manager.h"
#include "game/progression/game_manager.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

using namespace engine;
using Corvane::Controlling::Application;
using Corvane::Controlling::Core::ViewState;

namespace {

// The shipped game scene, started headless as the game starts it.
class GameScene : public ::testing::Test {
 protected:
  // The world and content are made current and the content installed before the scene is loaded
  // from them. A fatal failure here keeps the test body from running, so the tests can rely on a
  // loaded scene.
  void SetUp() override {
    Time::Reset();
    Application::Instance().ResetForTests();
    Audio::InitBackend(true);
    ASSERT_TRUE(content.ok()) << content.errors().ToString();
    world.MakeCurrent();
    content.MakeCurrent();
    content.Install(world);
    ASSERT_TRUE(world.LoadScene("GameScene"));
  }
  // Runs before the fixture's members are destroyed, so the world still exists while the audio
  // shuts down.
  void TearDown() override { Audio::Shutdown(); }

  // Members are destroyed in reverse order: the world goes first, then the content it was loaded
  // from, and the preferences scope last.
  ScopedPrefs prefs;
  Content content = Content::Open(Content::DefaultRoot());
  World world;
};

TEST_F(GameScene, StartsTheManagersEntersTheMainMenuAndPlaysTheAmbienceOnTheMusicChannel) {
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

  // The cast yields null for any other backend, and only the null backend keeps the list of plays
  // read below.
  auto* backend = dynamic_cast<NullAudioBackend*>(&Audio::System().backend());
  ASSERT_NE(backend, nullptr);
  const auto& plays = backend->plays();
  auto ambience = std::find_if(plays.begin(), plays.end(), [](const PlayRecord& p) { return p.clip == "ambience"; });
  ASSERT_NE(ambience, plays.end());
  EXPECT_EQ(ambience->source, "Music Channel 1");
  EXPECT_FALSE(ambience->oneShot);
}

// Returns the first view state with this name, skipping empty entries, or null when none matches;
// callers must check the result.
ViewState* StateNamed(ApplicationScene& scene, const std::string& name) {
  for (auto& s : *scene.ViewStates)
    if (s && s->Name == name) return s.Get();
  return nullptr;
}

// Moving to another view through the camera: the transition state is shown while the rig travels, the next
// state is entered once the rig is close, and entering it does not restart the camera move.
TEST_F(GameScene, ATransitionEntersTheNextViewWhenTheCameraIsCloseWithoutRestartingTheMove) {
  world.Step(1 / 60.f);
  ApplicationScene* scene = Application::Instance().CurrentScene();
  ASSERT_NE(scene, nullptr);
  Corvane::Dueling::CameraController* rig = scene->CurrentCameraController();
  ASSERT_NE(rig, nullptr);
  ViewState* menu = StateNamed(*scene, "MainMenu");
  ViewState* store = StateNamed(*scene, "Store");
  ASSERT_TRUE(menu && store && scene->TransitionViewState);
  ASSERT_EQ(rig->currentParameters().size(), 1u);
  EXPECT_EQ(rig->currentParameters().front(), menu->TargetCameraParameters) << "the entered view's parameters";

  // Capturing starts before the transition, so the one expected camera move is among the counted
  // messages.
  LogCapture log;
  Corvane::Dueling::TransitionViewState::TransitionTo(*store);
  EXPECT_EQ(scene->CurrentViewState.Get(), scene->TransitionViewState.Get());
  EXPECT_EQ(rig->currentParameters().front(), store->TargetCameraParameters) << "the camera starts at once";
  // Read once the move has begun, to be compared after the store is entered: a restarted move
  // would be measured from the rig's new place.
  const float length = rig->transitionLength();
  int frames = 0;
  // The cap of 600 frames, 10 s at 60 per second, ends the loop if the rig never gets close; the
  // assertion after it then fails.
  while (frames < 600) {
    // The test runs in the frame's updates, so it sees where the rig stood after the previous frame.
    const bool closeBefore = rig->IsCloseToDestination();
    world.Step(1 / 60.f);
    ++frames;
    const bool switched = scene->CurrentViewState.Get() == store;
    // Holds in both directions: no switch while the rig was still far, and no frame of delay once
    // it was close.
    ASSERT_EQ(switched, closeBefore) << "frame " << frames;
    if (switched) break;
  }
  ASSERT_EQ(scene->CurrentViewState.Get(), store);
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(rig->IsCloseToDestination());
  EXPECT_EQ(log.Count("Transitioning to Store View State."), 1);
  EXPECT_EQ(rig->transitionLength(), length) << "the store's parameters were already followed";
  int moves = 0;
  // rfind with position 0 matches only at the start of the message, and the comparison adds 1 for
  // each match.
  for (const std::string& m : log.Messages()) moves += m.rfind("Camera moving to", 0) == 0;
  EXPECT_EQ(moves, 1);
}

}  // namespace
