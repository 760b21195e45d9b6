/*
 * Checks on which frame and in which order the coroutines and delayed calls of a component
 * continue. Each world.Step is one frame; the routines of Waiter append to its events list as they
 * pass their marks, and the tests compare that list, or the recorded frame and time, with what the
 * step sizes predict. A started routine runs at once up to its first wait, inside StartCoroutine,
 * and goes on only during later steps. Time is static and shared, so the fixture resets it before
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> events;
  // Stays -1 until the routine gets past its wait, which lets a test assert "not resumed yet".
  // Frame counts begin at 1 with the first step after Time::Reset.
  int64_t resumedFrame = -1;
  float resumedTime = -1;

  Coroutine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    resumedFrame = Time::FrameCount();
    resumedTime = Time::GameTime();
    events.push_back("resumed");
  }
  Coroutine Inner() {
    events.push_back("inner start");
    co_await NextFrame();
    events.push_back("inner end");
  }
  Coroutine Outer() {
    events.push_back("outer start");
    // Awaiting a coroutine starts it immediately, and when it finishes the caller goes on in the
    // same frame; no extra frame is spent on the hand-over.
    co_await Inner();
    events.push_back("outer end");
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame();
    events.push_back("end of frame");
  }
  Coroutine Throws() {
    // The wait moves the throw out of StartCoroutine and into a later step, where the world is
    // what resumes the routine.
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  // Has no end of its own, so a test can tell that a routine is still alive by the one tick it
  // adds per frame.
  Coroutine Forever() {
    for (;;) {
      co_await NextFrame();
      events.push_back("tick");
    }
  }
  // Marks the late phase of every frame, which makes visible whether a routine resumed before or
  // after it.
  void LateUpdate() override { events.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  World world;
  // Declared after world because members are initialised in order and this one is created inside
  // world.
  Waiter* waiter = world.CreateGameObject("W")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, WaitResumesAtFirstFrameAtOrAfterItsTime) {
  waiter->StartCoroutine(waiter->WaitThenMark(0.75f));
  // 44 steps make 44/60 = 0.733 s, short of 0.75 s. The 45th reaches 45/60 = 0.75 s, and reaching
  // the time exactly is enough to resume.
  for (int i = 0; i < 44; ++i) world.Step(1 / 60.f);
  EXPECT_EQ(waiter->resumedFrame, -1);
  world.Step(1 / 60.f);
  EXPECT_EQ(waiter->resumedFrame, 45);
  EXPECT_NEAR(waiter->resumedTime, 0.75f, 1e-4f);
}

TEST_F(RoutineTest, WaitWithUnevenFramesResumesOnTheFrameThatCrossesIt) {
  waiter->StartCoroutine(waiter->WaitThenMark(0.75f));
  world.Step(0.5f);  // clamped to the maximum frame time of 1/3 s
  // 1/3 + 0.3 = 0.633 s is still too early; without the clamp it would be 0.8 s and the routine
  // would resume here. The third step brings 0.833 s.
  world.Step(0.3f);
  EXPECT_EQ(waiter->resumedFrame, -1);
  world.Step(0.2f);
  EXPECT_EQ(waiter->resumedFrame, 3);
}

// Switching off the component or its object ends its routines for good; switching off a neighbour does not.
TEST_F(RoutineTest, DisablingTheComponentOrDeactivatingItsObjectStopsItsRoutinesForGood) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the two components have to
    // come in as arguments.
    void (*off)(Waiter&, Waiter& neighbour);
    void (*on)(Waiter&, Waiter& neighbour);
    bool stops;
  };
  const Case cases[] = {
      {"object deactivated", [](Waiter& w, Waiter&) { w.gameObject().SetActive(false); },
       [](Waiter& w, Waiter&) { w.gameObject().SetActive(true); }, true},
      {"component disabled", [](Waiter& w, Waiter&) { w.SetEnabled(false); },
       [](Waiter& w, Waiter&) { w.SetEnabled(true); }, true},
      {"component disabled on an inactive object",
       [](Waiter& w, Waiter&) {
         // The object is already inactive when the component is disabled, and switching both back
         // on must not revive the routine.
         w.gameObject().SetActive(false);
         w.SetEnabled(false);
       },
       [](Waiter& w, Waiter&) {
         w.gameObject().SetActive(true);
         w.SetEnabled(true);
       },
       true},
      {"another component on the object disabled", [](Waiter&, Waiter& n) { n.SetEnabled(false); },
       [](Waiter&, Waiter& n) { n.SetEnabled(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets fresh time and its own world, so routines and frame counts of one row cannot
    // reach the next.
    Time::Reset();
    World w;
    GameObject* go = w.CreateGameObject("W");
    auto* subject = go->AddComponent<Waiter>();
    // A second component of the same type on the same object shows that routines belong to the
    // single component that started them.
    auto* neighbour = go->AddComponent<Waiter>();
    subject->StartCoroutine(subject->WaitThenMark(0.1f));
    w.Step(0.05f);
    c.off(*subject, *neighbour);
    // Read before any further step: the routine has to be gone as soon as the switch is thrown.
    EXPECT_EQ(w.runningRoutineCount(), c.stops ? 0u : 1u);
    c.on(*subject, *neighbour);
    // Ten steps add 0.5 s, far beyond the 0.1 s wait, so a routine that was only paused would show
    // up as "resumed".
    for (int i = 0; i < 10; ++i) w.Step(0.05f);
    EXPECT_EQ(std::count(subject->events.begin(), subject->events.end(), "resumed"), c.stops ? 0 : 1);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  waiter->gameObject().SetActive(false);
  // Capturing starts after the deactivation, so the one expected line comes from StartCoroutine.
  LogCapture log;
  EXPECT_FALSE(waiter->StartCoroutine(waiter->WaitThenMark(0.1f)));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
  auto a = waiter->StartCoroutine(waiter->WaitThenMark(0.1f));
  waiter->StartCoroutine(waiter->Forever());
  waiter->StopCoroutine(a);
  // 0.2 s is past the 0.1 s wait of the stopped routine, so the missing "resumed" is due to the
  // stop and not to lack of time.
  world.Step(0.2f);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"tick", "late"}));
  waiter->StopAllCoroutines();
  world.Step(0.2f);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"tick", "late", "late"}));
}

TEST_F(RoutineTest, SubRoutineRunsToCompletionBeforeTheCallerGoesOn) {
  waiter->StartCoroutine(waiter->Outer());
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"outer start", "inner start"}));
  world.Step(0.016f);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end", "late"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  waiter->StartCoroutine(waiter->EndOfFrame());
  world.Step(0.016f);
  EXPECT_EQ(waiter->events, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  waiter->StartCoroutine(waiter->Throws());
  waiter->StartCoroutine(waiter->Forever());
  LogCapture log;
  world.Step(0.016f);
  // Two steps must give two ticks: the exception cuts short neither the frame it happens in nor
  // the one after.
  world.Step(0.016f);
  EXPECT_EQ(log.Count("routine failed"), 1);
  EXPECT_EQ(std::count(waiter->events.begin(), waiter->events.end(), "tick"), 2);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndInvokes) {
  int invoked = 0;
  waiter->Invoke([&] { ++invoked; }, 0.05f);
  waiter->StartCoroutine(waiter->Forever());
  world.Destroy(&waiter->gameObject());
  // The count is read only after a step has followed Destroy. The ten further steps then pass the
  // 0.05 s delay of the pending call.
  world.Step(0.016f);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
  for (int i = 0; i < 10; ++i) world.Step(0.016f);
  EXPECT_EQ(invoked, 0);
}

TEST_F(RoutineTest, InvokeRunsOnceAfterItsDelay) {
  int invoked = 0;
  waiter->Invoke([&] { ++invoked; }, 0.1f);
  EXPECT_TRUE(waiter->IsInvoking());
  // 5 x 0.02 s = 0.1 s reaches the delay; the ten steps after it would expose a call that repeats.
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_EQ(invoked, 1);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_EQ(invoked, 1);
  EXPECT_FALSE(waiter->IsInvoking());
}

TEST_F(RoutineTest, WaitUsesScaledGameTime) {
  Time::SetTimeScale(0.5f);
  waiter->StartCoroutine(waiter->WaitThenMark(0.5f));
  // At half speed a step adds 1/120 s of game time: 59 steps give 0.492 s, and the 60th reaches
  // 0.5 s.
  for (int i = 0; i < 59; ++i) world.Step(1 / 60.f);
  EXPECT_EQ(waiter->resumedFrame, -1);
  world.Step(1 / 60.f);
  EXPECT_EQ(waiter->resumedFrame, 60);
}

}  // namespace
