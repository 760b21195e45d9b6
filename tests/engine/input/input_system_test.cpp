/*
 * Feeds input events to the engine and checks what game code reads through Input in each frame.
 * Events from a script or from Enqueue wait in a ScriptedInputBackend, InputSystem takes them over
 * as the world steps, and Input answers from one shared state. That state and Time outlive a
 * single test, so the fixture resets them first. Watcher records its view in each Update, which
 * makes index i of its list frame i of the script. The last tests apply events to an InputState
 * directly, with BeginFrame as the frame boundary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// What game code saw in the Update of each frame.
struct Seen {
  // The first three belong to mouse button 0, the last three to the Return key. Watcher::Update
  // fills this struct by position, so the order here and there must stay the same.
  bool down, held, up, keyDown, key, keyUp;
  Vector3 position;
  Vector2 delta;
};

class Watcher : public Component {
 public:
  std::vector<Seen> frames;
  void Update() override {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Input::GetKeyDown(KeyCode::Return), Input::GetKey(KeyCode::Return), Input::GetKeyUp(KeyCode::Return),
                      Input::mousePosition(), Input::pointerDelta()});
  }
};

class InputSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::ResetState();
  }
  // Leaves no held button or key behind for tests that do not use this fixture.
  void TearDown() override { Input::ResetState(); }

  // Plays script for the given number of frames and returns the watcher, which is valid as long as
  // the world is. A test may go on with world.Step afterwards; the script continues where it
  // stopped.
  Watcher* Run(const char* script, int frames) {
    world.AddSystem<InputSystem>(std::make_shared<ScriptedInputBackend>(ParseInputScript(script, "test")));
    auto* w = world.CreateGameObject("W")->AddComponent<Watcher>();
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
    return w;
  }
  World world;
};

TEST_F(InputSystemTest, PressedAndReleasedAreLatchedForExactlyOneFrame) {
  // A script line starts with its frame number: the press comes in frame 1, the release in frame
  // 3. The events of a frame are applied before Update, so held is already false in frame 3.
  auto* w = Run("1 down 10 20\n3 up 12 24\n", 5);
  ASSERT_EQ(w->frames.size(), 5u);
  const bool down[] = {false, true, false, false, false};
  const bool held[] = {false, true, true, false, false};
  const bool up[] = {false, false, false, true, false};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(w->frames[i].down, down[i]) << "frame " << i;
    EXPECT_EQ(w->frames[i].held, held[i]) << "frame " << i;
    EXPECT_EQ(w->frames[i].up, up[i]) << "frame " << i;
  }
  EXPECT_EQ(w->frames[1].position, Vector3(10, 20, 0));
  EXPECT_EQ(w->frames[3].position, Vector3(12, 24, 0));
  // The movement since the previous frame: (12, 24) - (10, 20) = (2, 4). It falls back to zero in
  // the next frame, which brings no event.
  EXPECT_EQ(w->frames[3].delta, Vector2(2, 4));
  EXPECT_EQ(w->frames[4].delta, Vector2(0, 0));
}

TEST_F(InputSystemTest, DownAndUpInTheSameFrameAreBothSeen) {
  // Both latches are set although the button ends the frame released, which is what held shows.
  // Reading only the final state would lose such a quick click.
  auto* w = Run("2 down 5 5\n2 up 5 5\n", 4);
  EXPECT_TRUE(w->frames[2].down);
  EXPECT_TRUE(w->frames[2].up);
  EXPECT_FALSE(w->frames[2].held);
  EXPECT_FALSE(w->frames[3].down);
  EXPECT_FALSE(w->frames[3].up);
}

TEST_F(InputSystemTest, KeyTapIsDownOneFrameAndUpTheNext) {
  // One key command stands for a press and a release, and the release is held back to the next
  // frame. The two pointer events of the test above are not spread out in this way.
  auto* w = Run("1 key Return\n", 4);
  EXPECT_TRUE(w->frames[1].keyDown);
  EXPECT_TRUE(w->frames[1].key);
  EXPECT_FALSE(w->frames[1].keyUp);
  EXPECT_FALSE(w->frames[2].keyDown);
  EXPECT_FALSE(w->frames[2].key);
  EXPECT_TRUE(w->frames[2].keyUp);
  EXPECT_FALSE(w->frames[3].keyUp);
}

TEST_F(InputSystemTest, TimedEventsLandInTheFirstFrameStartingAtOrAfterTheirTime) {
  // Frame k starts at k/60 s: 0.5 s is the start of frame 30; 0.51 s falls inside frame 30 so frame 31 gets it.
  auto* w = Run("t=0.5 down 1 1\nt=0.51 up 1 1\n", 33);
  // The 33 frames are 0 to 32, so the frames around both events are checked to be quiet as well.
  for (size_t i = 0; i < w->frames.size(); ++i) {
    EXPECT_EQ(w->frames[i].down, i == 30) << "frame " << i;
    EXPECT_EQ(w->frames[i].up, i == 31) << "frame " << i;
  }
}

TEST_F(InputSystemTest, ScriptTimesIgnoreTheTimeScale) {
  // At a scale of 0.25 the scaled clock has reached only 0.025 s after six frames, so a script
  // that followed it would not press by frame 6.
  Time::SetTimeScale(0.25f);
  auto* w = Run("t=0.1 down 1 1\n", 8);
  EXPECT_TRUE(w->frames[6].down);  // 6/60 s of real time = 0.1 s
  // The time scale is global and would slow down later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(InputSystemTest, HeldKeyRepeatsNoPressAndFinishedReportsTheEnd) {
  auto backend = std::make_shared<ScriptedInputBackend>(
      ParseInputScript("0 keydown Return\n1 keydown Return\n2 keyup Return\n", "test"));
  world.AddSystem<InputSystem>(backend);
  auto* w = world.CreateGameObject("W")->AddComponent<Watcher>();
  for (int i = 0; i < 3; ++i) world.Step(FRAME);
  EXPECT_TRUE(w->frames[0].keyDown);
  // The second keydown finds the key already held, so it is no new press, while key stays true.
  EXPECT_FALSE(w->frames[1].keyDown);
  EXPECT_TRUE(w->frames[1].key);
  EXPECT_TRUE(w->frames[2].keyUp);
  // The third step takes the last event, and the backend has then been polled once per step.
  EXPECT_TRUE(backend->finished());
  EXPECT_EQ(backend->framesPolled(), 3);
}

TEST_F(InputSystemTest, FirstFingerDrivesMouseButtonZeroAndTouchesHavePhases) {
  // This backend starts without a script; what is enqueued is seen in the next step.
  auto backend = std::make_shared<ScriptedInputBackend>();
  world.AddSystem<InputSystem>(backend);
  backend->Enqueue(InputEvent::Touch(InputEventType::PointerDown, 0, {100, 100}));
  world.Step(FRAME);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  backend->Enqueue(InputEvent::Touch(InputEventType::PointerDown, 1, {300, 300}));
  backend->Enqueue(InputEvent::Touch(InputEventType::PointerMove, 0, {110, 130}));
  world.Step(FRAME);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The finger went from (100, 100) to (110, 130).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 30));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vector3(110, 130, 0));  // the second finger does not move the pointer

  backend->Enqueue(InputEvent::Touch(InputEventType::PointerUp, 1, {300, 300}));
  world.Step(FRAME);
  EXPECT_TRUE(Input::GetMouseButton(0));  // only the primary finger releases the button
  // Finger 0 sent nothing in this frame, so it rests, while finger 1 is still listed in the frame
  // in which it lifts.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

  backend->Enqueue(InputEvent::Touch(InputEventType::PointerUp, 0, {110, 130}));
  world.Step(FRAME);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted finger counts for the frame of its lift and is dropped in the next, after which index
  // 0 is out of range.
  EXPECT_EQ(Input::touchCount(), 1);
  world.Step(FRAME);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

// However the frames cut a finger's press, travel and lift, each frame reads every step of the finger as the
// mouse (in order, each where it happened), the button latches of that frame, and a touch in every phase it went
// through: a finger down and up within one frame reads Began there and Ended in the next.
TEST_F(InputSystemTest, AFingerKeepsEveryStepOfItsFlickHoweverTheFramesCutIt) {
  using T = InputEventType;
  using P = TouchPhase;
  // Only y varies; each event is sent for finger 0 at x = 300.
  struct Event {
    T type;
    float y;
  };
  struct Expected {
    std::vector<std::pair<T, float>> steps;  // the mouse steps of the frame
    bool down, held, up;                     // mouse button 0
    std::vector<std::pair<P, float>> touches;
  };
  struct Frame {
    std::vector<Event> events;
    Expected seen;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  // A touch shows one phase per frame, with its latest position: the finger that goes down at 40
  // and lifts at 1190 within one frame reads Began at 1190, and its Ended waits for the next
  // frame. The button latches do not wait, so down and up are both true at once. In the last case
  // the tap and the new press are two touches although the finger is the same, and the Ended of
  // the first appears beside the Moved of the second.
  const std::vector<Case> cases = {
      {"down, moves and up in one frame",
       {{{{T::PointerDown, 40}, {T::PointerMove, 600}, {T::PointerMove, 1190}, {T::PointerUp, 1190}},
         {{{T::PointerDown, 40}, {T::PointerMove, 600}, {T::PointerMove, 1190}, {T::PointerUp, 1190}}, true, false, true,
          {{P::Began, 1190}}}},
        {{}, {{}, false, false, false, {{P::Ended, 1190}}}},
        {{}, {{}, false, false, false, {}}}}},
      {"each in a frame of its own",
       {{{{T::PointerDown, 40}}, {{{T::PointerDown, 40}}, true, true, false, {{P::Began, 40}}}},
        {{{T::PointerMove, 600}}, {{{T::PointerMove, 600}}, false, true, false, {{P::Moved, 600}}}},
        {{}, {{}, false, true, false, {{P::Stationary, 600}}}},
        {{{T::PointerUp, 1190}}, {{{T::PointerUp, 1190}}, false, false, true, {{P::Ended, 1190}}}},
        {{}, {{}, false, false, false, {}}}}},
      {"down in one frame, the whole travel and the lift in one long frame",
       {{{{T::PointerDown, 40}}, {{{T::PointerDown, 40}}, true, true, false, {{P::Began, 40}}}},
        {{{T::PointerMove, 300}, {T::PointerMove, 600}, {T::PointerMove, 900}, {T::PointerUp, 1190}},
         {{{T::PointerMove, 300}, {T::PointerMove, 600}, {T::PointerMove, 900}, {T::PointerUp, 1190}}, false, false, true,
          {{P::Ended, 1190}}}},
        {{}, {{}, false, false, false, {}}}}},
      {"a tap, then a press with the same finger, in one frame",
       {{{{T::PointerDown, 40}, {T::PointerUp, 40}, {T::PointerDown, 80}},
         {{{T::PointerDown, 40}, {T::PointerUp, 40}, {T::PointerDown, 80}}, true, true, true,
          {{P::Began, 40}, {P::Began, 80}}}},
        {{{T::PointerMove, 90}}, {{{T::PointerMove, 90}}, false, true, false, {{P::Ended, 40}, {P::Moved, 90}}}},
        {{{T::PointerUp, 90}}, {{{T::PointerUp, 90}}, false, false, true, {{P::Ended, 90}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the static input state, so each one starts from a reset, with a world and a
    // backend of its own.
    Input::ResetState();
    World frames;
    auto backend = std::make_shared<ScriptedInputBackend>();
    frames.AddSystem<InputSystem>(backend);
    int index = 0;
    for (const Frame& frame : c.frames) {
      SCOPED_TRACE("frame " + std::to_string(index++));
      for (const Event& e : frame.events) backend->Enqueue(InputEvent::Touch(e.type, 0, {300, e.y}));
      // The length of the frame is not what decides: a long one reads the same as a short one.
      frames.Step(frame.events.size() > 2 ? 2.0f : FRAME);
      std::vector<std::pair<T, float>> steps;
      // The steps and the touches are read after Step returns; they stay in place until the next
      // frame begins.
      for (const PointerStep& s : Input::State().pointerSteps()) {
        EXPECT_EQ(s.position.x, 300.0f);
        EXPECT_EQ(s.button, 0);
        steps.emplace_back(s.type, s.position.y);
      }
      EXPECT_EQ(steps, frame.seen.steps);
      EXPECT_EQ(Input::GetMouseButtonDown(0), frame.seen.down);
      EXPECT_EQ(Input::GetMouseButton(0), frame.seen.held);
      EXPECT_EQ(Input::GetMouseButtonUp(0), frame.seen.up);
      std::vector<std::pair<P, float>> touches;
      for (const Touch& t : Input::State().touches()) touches.emplace_back(t.phase, t.position.y);
      EXPECT_EQ(touches, frame.seen.touches);
    }
  }
}

// The frame's mouse steps keep what the latches fold together: order and place of each press, move and release.
TEST_F(InputSystemTest, TheMouseStepsOfAFrameKeepTheirOrderAndPlaces) {
  auto backend = std::make_shared<ScriptedInputBackend>();
  world.AddSystem<InputSystem>(backend);
  using T = InputEventType;
  auto steps = [] {
    std::vector<std::tuple<T, Vector2, int>> out;
    for (const PointerStep& s : Input::State().pointerSteps()) out.emplace_back(s.type, s.position, s.button);
    return out;
  };
  using Steps = std::vector<std::tuple<T, Vector2, int>>;
  backend->Enqueue(InputEvent::Pointer(T::PointerMove, {5, 5}));
  world.Step(FRAME);
  backend->Enqueue(InputEvent::Pointer(T::PointerDown, {10, 20}));
  backend->Enqueue(InputEvent::Pointer(T::PointerMove, {10, 400}));
  backend->Enqueue(InputEvent::Pointer(T::PointerMove, {10, 400}));   // no movement: no step
  backend->Enqueue(InputEvent::Pointer(T::PointerDown, {10, 410}));   // already held: only a move
  // Another button gets a press of its own, and as the pointer is already at (10, 410) no move
  // comes before it.
  backend->Enqueue(InputEvent::Pointer(T::PointerDown, {10, 410}, 1));
  // The release happens at a new place but gives a single step, with no separate move leading up
  // to it.
  backend->Enqueue(InputEvent::Pointer(T::PointerUp, {12, 900}));
  world.Step(FRAME);
  // This is where the pointer stood before the events of this frame, not its last place (12, 900).
  EXPECT_EQ(Input::State().framePointerPosition(), Vector2(5, 5));
  // Six events give five steps: the repeated move is dropped, and the second press of button 0
  // remains only as the move to (10, 410).
  EXPECT_EQ(steps(), (Steps{{T::PointerDown, {10, 20}, 0},
                            {T::PointerMove, {10, 400}, 0},
                            {T::PointerMove, {10, 410}, 0},
                            {T::PointerDown, {10, 410}, 1},
                            {T::PointerUp, {12, 900}, 0}}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  world.Step(FRAME);
  EXPECT_TRUE(steps().empty()) << "steps belong to their frame";

  // The first finger is the mouse; a second finger adds no mouse step.
  backend->Enqueue(InputEvent::Touch(T::PointerDown, 0, {100, 100}));
  backend->Enqueue(InputEvent::Touch(T::PointerDown, 1, {300, 300}));
  backend->Enqueue(InputEvent::Touch(T::PointerMove, 1, {320, 300}));
  backend->Enqueue(InputEvent::Touch(T::PointerMove, 0, {100, 180}));
  backend->Enqueue(InputEvent::Touch(T::PointerUp, 0, {100, 200}));
  world.Step(FRAME);
  EXPECT_EQ(steps(), (Steps{{T::PointerDown, {100, 100}, 0}, {T::PointerMove, {100, 180}, 0}, {T::PointerUp, {100, 200}, 0}}));
}

TEST_F(InputSystemTest, TypedTextIsSeenForOneFrame) {
  // The text is due in frame 1 and Run plays only frame 0, so the next step is the one that shows
  // it.
  Run("1 text hello\n", 1);
  EXPECT_EQ(Input::inputString(), "");
  world.Step(FRAME);
  EXPECT_EQ(Input::inputString(), "hello");
  world.Step(FRAME);
  EXPECT_EQ(Input::inputString(), "");
}

// As in a window, typing presses keys: a script's text reaches key shortcuts unless a text field has focus.
TEST_F(InputSystemTest, ScriptedTextPressesTheKeysOfItsCharacters) {
  // The five characters stand for five keys: the capital S counts as S, and the colon as the
  // Semicolon key.
  Run("0 text Sm: 1\n", 1);
  for (KeyCode k : {KeyCode::S, KeyCode::M, KeyCode::Semicolon, KeyCode::Space, KeyCode::Alpha1})
    EXPECT_TRUE(Input::GetKeyDown(k)) << KeyCodeName(k);
  // A is not in the text, which shows that typing does not simply press everything.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  world.Step(FRAME);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::S)) << "released in the next frame";
  EXPECT_FALSE(Input::GetKey(KeyCode::S));
}

TEST(InputStateTest, AFocusedTextFieldHidesKeysFromTheGameUntilTheFrameAfterItLetGo) {
  InputState& s = Input::State();
  // This test works on the shared state, because Input reads from it, and so resets it at both
  // ends.
  s.Reset();
  // Only the addresses matter: they tell the owners of the focus apart.
  int field = 0, other = 0;
  s.SetTextFocus(&field, true);
  s.BeginFrame();
  s.Apply(InputEvent::Key(InputEventType::KeyDown, KeyCode::S));
  EXPECT_TRUE(s.KeyDown(KeyCode::S)) << "the raw state, which the field reads";
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
  EXPECT_FALSE(Input::anyKeyDown());
  s.SetTextFocus(&other, false);
  EXPECT_TRUE(Input::textFieldFocused()) << "only the owner gives focus up";
  // The owner lets go in the middle of a frame, yet keys stay hidden from Input until BeginFrame.
  // Otherwise the Escape that closes a field could also act on the game.
  s.SetTextFocus(&field, false);
  s.Apply(InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the key that ended the editing is not a game key";
  s.BeginFrame();
  s.Apply(InputEvent::Key(InputEventType::KeyDown, KeyCode::M));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
  s.Reset();
}

TEST(InputStateTest, OutOfRangeButtonsAndNoneKeyReadFalse) {
  // A local state, so nothing here shows up in Input or in other tests.
  InputState s;
  s.Apply(InputEvent::Pointer(InputEventType::PointerDown, {1, 1}, 0));
  // A press of None is not recorded as a key, so anyKey stays false below.
  s.Apply(InputEvent::Key(InputEventType::KeyDown, KeyCode::None));
  EXPECT_TRUE(s.MouseButton(0));
  // -1 and 3 lie just outside the valid buttons and read as not pressed instead of failing, even
  // while button 0 is held.
  EXPECT_FALSE(s.MouseButton(-1));
  EXPECT_FALSE(s.MouseButton(3));
  EXPECT_FALSE(s.anyKey());
}

}  // namespace
