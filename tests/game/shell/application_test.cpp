/*
 * Exercises application start-up and the helpers around it in small worlds: creating the managers
 * from content templates, handing the progression to the current scene, and applying sound, shadow
 * and camera settings. The application object, the time settings and the audio pause are shared by
 * the whole process, so tests reset or restore what they rely on. A world has to be made current
 * before start-up or the helpers are called, since they take no world as an argument. The last
 * part checks the singleton component on a type of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/content/content.h"
#include "engine/content/resources.h"
#include "engine/core/errors.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/progression/game_manager.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/i_progression.h"
#include "game/shell/constants.h"
#include "game/shell/event_manager.h"
#include "game/shell/manager.h"
#include "tests/game/support/stand_in_progression.h"

using namespace engine;
using Corvane::Controlling::Application;

namespace {

// Walks every root with its children and compares type names. Components that are already marked
// for destruction, or whose object is, do not count, so a duplicate on its way out is not taken
// for a second manager.
int CountComponents(World& world, std::string_view typeName) {
  int n = 0;
  for (GameObject* root : world.roots())
    for (Component* c : root->GetComponentsInChildren<Component>(true))
      if (!c->IsPendingDestroy() && !c->gameObject().IsPendingDestroy() && typeName == c->TypeName()) ++n;
  return n;
}

class ApplicationStartTest : public ::testing::Test {
 protected:
  // The content is opened once for all tests of the suite and made current again in each SetUp. It
  // is deleted after the last test, when the worlds built from it are gone.
  static void SetUpTestSuite() {
    content = new Content(Content::Open(Content::DefaultRoot()));
    ASSERT_TRUE(content->ok()) << content->errors().ToString();
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  void SetUp() override {
    Time::Reset();
    // The application is one object for the whole process and would otherwise still count as
    // started from the test before.
    Application::Instance().ResetForTests();
    content->MakeCurrent();
    world.MakeCurrent();
  }
  static Content* content;
  // Declared before the world and so destroyed after it: the preferences are still scoped while
  // the world is torn down.
  ScopedPrefs prefs;
  World world;
};
Content* ApplicationStartTest::content = nullptr;

TEST_F(ApplicationStartTest, StartingTwiceCreatesEachManagerOnceAndSetsTheFrameRate) {
  Application::Instance().Start();
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  // 30 differs from the 60 that start-up sets, so a second start that ran the set-up again would
  // show.
  Time::SetTargetFrameRate(30);  // changed after start-up: a second start must not set it again
  Application::Instance().Start();
  world.Step(1 / 60.f);
  // The same names serve as template names and as component type names, which is why they can be
  // counted directly.
  for (const char* name : Application::MANAGER_TEMPLATES) EXPECT_EQ(CountComponents(world, name), 1) << name;
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  EXPECT_TRUE(Application::Instance().IsApplicationStarted);
}

TEST_F(ApplicationStartTest, AManagerAlreadyPresentIsLeftAloneAndNotDuplicated) {
  GameObject* existing = Resources::Load("EventManager").Instantiate(world);
  ASSERT_NE(existing, nullptr);
  auto* bus = Corvane::Core::EventManager::Instance();
  // Starts after the manager was placed by hand, so the log holds only what start-up reports: no
  // line for the event manager and one for each of the others.
  LogCapture log;
  Application::Instance().Start();
  world.Step(1 / 60.f);
  EXPECT_EQ(CountComponents(world, "EventManager"), 1);
  EXPECT_EQ(Corvane::Core::EventManager::Instance(), bus);
  for (std::string name : Application::MANAGER_TEMPLATES) {
    EXPECT_EQ(log.Count("Application created " + name + "."), name == "EventManager" ? 0 : 1) << name;
    EXPECT_EQ(CountComponents(world, name), 1) << name;
  }
}

TEST_F(ApplicationStartTest, ASecondManagerDestroysItsOwnObjectAndKeepsTheInstance) {
  Application::Instance().Start();
  auto* first = Corvane::Core::GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // A Ref turns false once its object is destroyed, whereas a plain pointer would be left
  // dangling. It is still true right after creation; the frame below carries out the removal.
  Ref<GameObject> second(Resources::Load("GameManager").Instantiate(world));
  ASSERT_TRUE(second);
  world.Step(1 / 60.f);
  EXPECT_FALSE(second) << "the copy destroyed its object";
  EXPECT_EQ(Corvane::Core::GameManager::Instance(), first);
  EXPECT_TRUE(world.IsKeptAcrossLoads(first->gameObject()));
}

// The screens read the progression through their scene: the game manager hands itself in as it wakes, the scene
// made current gets it, and so does the current scene when another progression is handed in later. Nothing is
// left pointing at a progression that is gone.
TEST_F(ApplicationStartTest, EveryCurrentSceneIsHandedTheProgression) {
  using Corvane::Controlling::Core::IProgression;
  auto* first = world.CreateGameObject("First scene")->AddComponent<ApplicationScene>();
  auto* second = world.CreateGameObject("Second scene")->AddComponent<ApplicationScene>();
  Application::Instance().SetCurrentScene(first);
  EXPECT_EQ(first->Progression(), nullptr) << "nothing to hand in before start-up";
  Application::Instance().Start();
  auto* manager = Corvane::Core::GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  // The cast brings both sides to the interface type, so the comparison is between pointers to the
  // same base.
  EXPECT_EQ(first->Progression(), static_cast<IProgression*>(manager)) << "the current scene, as the manager woke";
  Application::Instance().SetCurrentScene(second);
  EXPECT_EQ(second->Progression(), static_cast<IProgression*>(manager)) << "a scene made current later";

  auto* standIn = world.CreateGameObject("Stand-in")->AddComponent<corvane_test::StandInProgression>();
  // Only the scene that is current now receives the replacement. The first scene was current
  // earlier and keeps the game manager it was given then.
  Application::Instance().SetProgression(standIn);
  EXPECT_EQ(second->Progression(), static_cast<IProgression*>(standIn));
  EXPECT_EQ(first->Progression(), static_cast<IProgression*>(manager)) << "a scene no longer current keeps its own";
  world.DestroyImmediate(&standIn->gameObject());
  EXPECT_EQ(second->Progression(), nullptr);
  Application::Instance().SetCurrentScene(first);
  // Making a scene current hands over whatever progression exists at that moment, so the first
  // scene loses its old pointer to the game manager and gets null.
  EXPECT_EQ(first->Progression(), nullptr) << "a destroyed progression is handed to no scene";
}

// The option is stored before start-up, which has to read it. The pause is static state, so the
// end of the test turns sound on and applies it, which also leaves the listener running for later
// tests.
TEST_F(ApplicationStartTest, StartPausesTheListenerWhenSoundIsOff) {
  Corvane::Controlling::Core::Constants::Options::SetSoundActive(false);
  Application::Instance().Start();
  EXPECT_TRUE(AudioListener::pause());
  Corvane::Controlling::Core::Constants::Options::SetSoundActive(true);
  Corvane::Controlling::Core::Constants::Options::ApplySound();
  EXPECT_FALSE(AudioListener::pause());
}

TEST(ApplicationOptions, ShadowQualityFollowsTheIndex) {
  Time::Reset();
  World world;
  world.MakeCurrent();
  auto* light = world.CreateGameObject("Sun")->AddComponent<Light>();
  struct Case {
    int index;
    LightShadows shadows;
    LightShadowResolution resolution;
  };
  // Index 0 turns shadows off and 1 gives soft shadows at low resolution. 2 gives soft shadows at
  // the resolution of the quality settings, and so do values outside the range, such as -1 and 7.
  const Case cases[] = {{0, LightShadows::None, LightShadowResolution::FromQualitySettings},
                        {1, LightShadows::Soft, LightShadowResolution::Low},
                        {2, LightShadows::Soft, LightShadowResolution::FromQualitySettings},
                        {-1, LightShadows::Soft, LightShadowResolution::FromQualitySettings},
                        {7, LightShadows::Soft, LightShadowResolution::FromQualitySettings}};
  for (const Case& c : cases) {
    // Hard is a result no case expects, so whatever is found afterwards was set by the call and
    // not left over from the previous case.
    light->shadows = LightShadows::Hard;
    light->shadowResolution = LightShadowResolution::FromQualitySettings;
    Application::Instance().ApplyGameSceneOptions(c.index);
    EXPECT_EQ(light->shadows, c.shadows) << c.index;
    // Without shadows the resolution has no effect, so it is not compared for index 0.
    if (c.shadows != LightShadows::None) {
      EXPECT_EQ(light->shadowResolution, c.resolution) << c.index;
    }
  }
  world.DestroyImmediate(&light->gameObject());
  Application::Instance().ApplyGameSceneOptions(0);  // no light: nothing to do, nothing fails
}

TEST(ApplicationOptions, ReservedOperationsAreNotImplemented) {
  Application& app = Application::Instance();
  EXPECT_THROW(app.LoadGame(nullptr), NotImplementedException);
  EXPECT_THROW(app.OnLevelStart(), NotImplementedException);
  EXPECT_THROW(app.OnLevelCompleted(nullptr), NotImplementedException);
}

TEST(ApplicationCamera, MainCameraParentHelpers) {
  Time::Reset();
  World world;
  world.MakeCurrent();
  Transform& pose = world.CreateGameObject("Pose")->transform();
  // Without a main camera the getter answers null and the assignment reports false instead of
  // failing.
  EXPECT_EQ(Application::GetCameraMainTransformParent(), nullptr);
  EXPECT_FALSE(Application::AssignToCameraMainTransformParent(&pose));

  GameObject* parent = world.CreateGameObject("Camera Parent");
  // The camera hangs under a parent, and the helpers move that parent. The camera's own offset
  // from it is left alone.
  GameObject* camObject = world.CreateGameObject("Main Camera", &parent->transform());
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>();
  EXPECT_EQ(Application::GetCameraMainTransformParent(), &parent->transform());

  pose.SetPosition({1, 2, 3});
  pose.SetRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Application::AssignToCameraMainTransformParent(&pose));
  EXPECT_NEAR(Vec3::Distance(parent->transform().position(), {1, 2, 3}), 0, 1e-5f);
  Transform& back = world.CreateGameObject("Back")->transform();
  EXPECT_TRUE(Application::AssignFromCameraMainTransformParent(&back));
  // A turn of 90 degrees about the vertical axis takes forward from (0, 0, 1) to (1, 0, 0).
  // Finding that direction here shows that the rotation went from the pose to the parent and from
  // there to this object.
  EXPECT_NEAR(Vec3::Distance(back.forward(), {1, 0, 0}), 0, 1e-5f);

  camObject->transform().SetParent(nullptr);
  EXPECT_EQ(Application::GetCameraMainTransformParent(), &camObject->transform()) << "no parent: its own transform";
}

}  // namespace

namespace {

// A type used by this test alone, so no other code can have created or cached an instance of it.
class Lonely : public Corvane::Controlling::Core::Singleton<Lonely> {};

// The first world ends with its block and takes the created component with it. The second world
// then shows that the cache does not hand out the dead one: the component placed there is returned
// instead.
TEST(SingletonComponent, FindsTheFirstLiveOneOrCreatesOne) {
  Time::Reset();
  {
    World world;
    world.MakeCurrent();
    Lonely* created = Lonely::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Lonely::Instance(), created) << "cached";
    EXPECT_EQ(world.FindObjectsOfType<Lonely>().size(), 1u);
  }
  World world;
  world.MakeCurrent();
  Lonely* placed = world.CreateGameObject("Placed")->AddComponent<Lonely>();
  EXPECT_EQ(Lonely::Instance(), placed) << "the cached one died with its world; a new one caches itself at creation";
}

}  // namespace
