/*
 * Tests how an ApplicationScene moves between its view states. The fixture builds a scene in code;
 * the first world step starts it and enters a state, and later moves go through SetViewState or a
 * TransitionViewState. Recording states append their entry and exit hooks to the global g_steps,
 * which tests clear just before the move they examine. Canvas visibility, the current state and
 * the log are checked alongside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"
#include "game/shell/view_state_canvas_controller.h"

using namespace engine;
using Corvane::Controlling::Application;
using Corvane::Controlling::Core::ViewState;
using Corvane::Controlling::Core::ViewStateCanvasController;
using Corvane::Dueling::TransitionViewState;

namespace {

// Global so that all recording states write into one ordered list. SetUp clears it, since it
// outlives each test.
std::vector<std::string> g_steps;

class RecordingState : public ViewState {
 public:
  // May stay empty. When set, it runs before the hook adds its own step, so its note comes first.
  std::function<void()> Record;  // called first by both hooks, to look at the state from inside them
  void OnViewStateEntry() override {
    if (Record) Record();
    g_steps.push_back(Name + ".entry");
  }
  void OnViewStateExit() override {
    if (Record) Record();
    g_steps.push_back(Name + ".exit");
  }
};

// A scene of code: states A and B with one canvas each, B's canvas hidden at activation, plus a transition.
class ViewStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Application::Instance().ResetForTests();
    g_steps.clear();
    // The batch holds back the creation steps until EndBatch. By then names, canvases and the
    // scene's list are filled in, which those steps need: the exits recorded at creation already
    // read "A.exit" and "B.exit".
    world.BeginBatch();
    GameObject* root = world.CreateGameObject("Scene");
    scene = root->AddComponent<ApplicationScene>();
    scene->Name = "TestScene";
    a = MakeState<RecordingState>(root, "A", true);
    b = MakeState<RecordingState>(root, "B", false);
    transition = MakeState<TransitionViewState>(root, "Transition", true);
    scene->ViewStates = std::vector<Ref<ViewState>>{a, b, transition};
    scene->TransitionViewState = transition;
    world.EndBatch();
  }

  // Builds one state below the scene root with one canvas object below the state. Call it inside a
  // batch, because the name and the canvas are set only after the component is added. The result
  // belongs to the world.
  template <class S>
  S* MakeState(GameObject* root, const char* name, bool canvasVisible) {
    GameObject* go = world.CreateGameObject(name, &root->transform());
    S* s = go->AddComponent<S>();
    s->Name = name;
    GameObject* canvasObject = world.CreateGameObject(std::string(name) + "Canvas", &go->transform());
    auto* canvas = canvasObject->AddComponent<ViewStateCanvasController>();
    canvas->VisibleAtViewStateActivation = canvasVisible;
    s->Canvases.push_back(canvas);
    return s;
  }

  // Looks at the first canvas only, so the state must have one; the foreign state in a later test
  // has none.
  GameObject& CanvasOf(ViewState* s) { return s->Canvases[0]->gameObject(); }

  World world;
  ApplicationScene* scene = nullptr;
  RecordingState* a = nullptr;
  RecordingState* b = nullptr;
  TransitionViewState* transition = nullptr;
};

TEST_F(ViewStateTest, CreationDeactivatesEveryStateAndTheFirstFrameEntersTheFirst) {
  // Creation runs the exit hook of each state although none was ever entered. The transition is
  // deactivated as well but is not a recording state, so it leaves no entry.
  EXPECT_EQ(g_steps, (std::vector<std::string>{"A.exit", "B.exit"}));
  EXPECT_FALSE(CanvasOf(a).activeSelf());
  // The fixture never sets OwnerViewState or Scene, so creation has to fill in both links.
  EXPECT_EQ(a->Canvases[0]->OwnerViewState.Get(), a);
  EXPECT_EQ(a->Scene.Get(), scene);
  world.Step(0.016f);  // Start: the scene announces itself and enters ViewStates[0]
  EXPECT_EQ(Application::Instance().CurrentScene(), scene);
  EXPECT_EQ(scene->CurrentViewState.Get(), a);
  EXPECT_TRUE(a->IsActive());
  EXPECT_TRUE(CanvasOf(a).activeSelf());
  EXPECT_EQ(g_steps.back(), "A.entry");
}

TEST_F(ViewStateTest, SwitchingHidesTheOldEntersTheNewAndKeepsHiddenCanvasesHidden) {
  world.Step(0.016f);
  g_steps.clear();
  scene->SetViewState(b);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"A.exit", "B.entry"}));
  EXPECT_FALSE(CanvasOf(a).activeSelf());
  EXPECT_FALSE(CanvasOf(b).activeSelf()) << "not visible at activation";
  EXPECT_EQ(scene->CurrentViewState.Get(), b);
}

TEST_F(ViewStateTest, TheCurrentStateAgainRunsEntryOnlyAndShowsItsCanvasesAgain) {
  world.Step(0.016f);
  // Hidden by hand, so that finding it shown afterwards proves the repeated entry showed it.
  CanvasOf(a).SetActive(false);
  g_steps.clear();
  scene->SetViewState(a);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"A.entry"}));
  EXPECT_TRUE(CanvasOf(a).activeSelf());
}

TEST_F(ViewStateTest, NullAndForeignRequestsAreLoggedAndIgnored) {
  world.Step(0.016f);
  // A state listed by another scene is foreign to this one.
  world.BeginBatch();
  GameObject* other = world.CreateGameObject("Other");
  auto* otherScene = other->AddComponent<ApplicationScene>();
  auto* foreign = world.CreateGameObject("Foreign", &other->transform())->AddComponent<RecordingState>();
  foreign->Name = "Foreign";
  otherScene->ViewStates = std::vector<Ref<ViewState>>{foreign};
  world.EndBatch();
  // Makes sure the foreign state really belongs to the other scene, otherwise the refusal below
  // would prove nothing.
  ASSERT_EQ(foreign->Scene.Get(), otherScene);
  g_steps.clear();
  LogCapture log;
  scene->SetViewState(nullptr);
  scene->SetViewState(foreign);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "Requested view state is null!");
  EXPECT_EQ(log.Lines()[0].type, LogType::Error);
  EXPECT_EQ(log.Lines()[1].message, "Cannot set view state to the current view!");
  EXPECT_EQ(log.Lines()[1].type, LogType::Log);
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(scene->CurrentViewState.Get(), a);
  EXPECT_TRUE(CanvasOf(a).activeSelf());
  EXPECT_FALSE(foreign->IsActive());
}

TEST_F(ViewStateTest, TransitionSwitchesOnceOnTheFrameItsTestTurnsTrue) {
  world.Step(0.016f);
  int calls = 0;
  int trueFrom = 100;
  transition->NextViewState = b;
  // Counts its own calls and turns true on call 101, as 101 > 100. With one test a frame, the
  // first 100 frames stay in the transition and the next one leaves it.
  transition->TransitionCompleteTestCallback = [&] { return ++calls > trueFrom; };
  scene->SetViewState(transition);
  LogCapture log;
  for (int i = 0; i < 100; ++i) world.Step(0.016f);
  EXPECT_EQ(scene->CurrentViewState.Get(), transition);
  EXPECT_EQ(log.Count("Transitioning to B View State."), 0);
  world.Step(0.016f);
  EXPECT_EQ(scene->CurrentViewState.Get(), b);
  // Ten more frames must neither log the move again nor call the test again, so calls stays at
  // 101.
  for (int i = 0; i < 10; ++i) world.Step(0.016f);
  EXPECT_EQ(log.Count("Transitioning to B View State."), 1);
  EXPECT_EQ(calls, 101) << "the test is cleared once it passed";
  EXPECT_FALSE(transition->TransitionCompleteTestCallback);
}

// The move belongs to the scene that asked for it (or that owns the next state), whichever scene the
// application calls current.
TEST_F(ViewStateTest, TransitionToMovesTheSceneItIsGivenNotTheApplicationsCurrentOne) {
  // A second scene with no states, there only to be the application's current scene. A move sent
  // to that one by mistake would leave the first scene where it was.
  GameObject* otherRoot = world.CreateGameObject("Other");
  auto* other = otherRoot->AddComponent<ApplicationScene>();
  other->Name = "OtherScene";
  other->ViewStates = std::vector<Ref<ViewState>>{};
  // Lets both scenes start before the loop chooses which one is current.
  world.Step(0.016f);
  for (bool sceneGiven : {true, false}) {
    SCOPED_TRACE(sceneGiven ? "scene given" : "the next state's scene");
    // Puts the scene back to A, since the first round ends in B.
    scene->SetViewState(a);
    Application::Instance().SetCurrentScene(other);
    // The first form names the scene to move; the second has to find it through B's own Scene
    // link.
    if (sceneGiven) TransitionViewState::TransitionTo(*scene, *b);
    else TransitionViewState::TransitionTo(*b);
    EXPECT_EQ(scene->CurrentViewState.Get(), transition);
    // Two frames are enough for the transition to hand over to B, with no test set here.
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(scene->CurrentViewState.Get(), b);
    EXPECT_EQ(other->CurrentViewState.Get(), nullptr);
  }
}

// An empty callback counts as "not complete yet", so having a next state is not enough to leave.
TEST_F(ViewStateTest, ATransitionWithoutATestNeverEnds) {
  world.Step(0.016f);
  transition->NextViewState = b;
  scene->SetViewState(transition);
  for (int i = 0; i < 30; ++i) world.Step(0.016f);
  EXPECT_EQ(scene->CurrentViewState.Get(), transition);
}

TEST_F(ViewStateTest, NullCanvasEntryIsLoggedAtCreation) {
  LogCapture log;
  // Inside the batch, so that the name and the null entry are in place when the creation check
  // reads them.
  world.BeginBatch();
  auto* s = world.CreateGameObject("S")->AddComponent<RecordingState>();
  s->Name = "Broken";
  s->Canvases.push_back(nullptr);
  world.EndBatch();
  ASSERT_EQ(log.Count("View State Broken has a null value in its canvas array!"), 1);
  EXPECT_EQ(log.Lines()[0].type, LogType::Log);
}

TEST_F(ViewStateTest, AStartingViewStateIsEnteredInsteadOfTheFirst) {
  // Set after SetUp but before the first step, which is when the scene reads it. A is then never
  // entered, so no exit of A appears.
  scene->StartingViewState = b;
  g_steps.clear();
  world.Step(0.016f);
  EXPECT_EQ(scene->CurrentViewState.Get(), b);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"B.entry"}));
}

// Exit: canvases hidden, exit callback, exit hook, and only then the state stops being current. Entry: canvases
// shown, the state becomes current, entry callback, entry hook.
TEST_F(ViewStateTest, SwitchingRunsTheStepsOfBothStatesInOrder) {
  world.Step(0.016f);
  scene->SetViewState(b);
  // Notes a step with what holds at that moment: whether the state's canvas is shown and whether
  // the state is still, or already, current.
  auto note = [&](const std::string& step, ViewState* s) {
    g_steps.push_back(step + (CanvasOf(s).activeSelf() ? " shown" : " hidden") + (s->IsActive() ? " current" : ""));
  };
  b->StateExitCallback = [&] { note("B.exitCallback", b); };
  a->StateEntryCallback = [&] { note("A.entryCallback", a); };
  b->Record = [&] { note("B.hook", b); };
  a->Record = [&] { note("A.hook", a); };
  // B's canvas is not shown on entry, so it is shown by hand here; otherwise "hidden" in B's exit
  // steps would hold even if leaving hid nothing.
  CanvasOf(b).SetActive(true);
  g_steps.clear();
  scene->SetViewState(a);
  // B is still current in both of its exit steps and A already is in its entry steps, so callbacks
  // and hooks may rely on IsActive for their own state.
  EXPECT_EQ(g_steps, (std::vector<std::string>{"B.exitCallback hidden current", "B.hook hidden current", "B.exit",
                                               "A.entryCallback shown current", "A.hook shown current", "A.entry"}));
  EXPECT_FALSE(b->IsActive());
  g_steps.clear();
  scene->SetViewState(a);  // again: entry steps only, no exit callback
  EXPECT_EQ(g_steps, (std::vector<std::string>{"A.entryCallback shown current", "A.hook shown current", "A.entry"}));
}

// Stands outside the fixture, whose scene always has states. The failure shows up as a log line
// carrying the scene's name; the step itself returns and no state becomes current.
TEST(ApplicationSceneSetUp, ASceneWithoutViewStatesFailsItsFirstFrameWithItsName) {
  Time::Reset();
  Application::Instance().ResetForTests();
  World world;
  world.BeginBatch();
  auto* scene = world.CreateGameObject("Scene")->AddComponent<ApplicationScene>();
  scene->Name = "Empty";
  world.EndBatch();
  LogCapture log;
  world.Step(0.016f);
  EXPECT_EQ(log.Count("No views are defined in Empty"), 1);
  EXPECT_FALSE(scene->CurrentViewState);
}

}  // namespace
