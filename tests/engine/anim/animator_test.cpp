/*
 * Plays small controllers written as JSON and checks states, events, parameters, tracks and log
 * lines. A test usually builds a Rig, sets parameters or calls Play, moves time on and then
 * compares the current state and the calls recorded by the Receiver. Rig::Frames steps the whole
 * world and its clock, while Animator::Advance hands one animator a number of seconds directly.
 * The clock and its time scale are shared by all tests, so tests that change the scale set it back
 * to 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/anim/animation_system.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"

using namespace engine;
using anim_test::Controller;
using anim_test::Rig;

namespace {

using Names = std::vector<std::string>;
// Eight steps make one second, so a state of length 1 moves by 0.125 of its length per frame.
constexpr float STEP = 0.125f;  // exact in binary, so event frames are exact

// Idle loops; the trigger "Shoot" plays Shoot once (0.5 s), which returns to Idle at its end.
const char* SHOOTER = R"({
  "parameters": [{"name": "Shoot", "type": "trigger"}, {"name": "Mode", "type": "int"}],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Shoot", "length": 0.5, "events": [{"time": 0.5, "operation": "Hit"}]}],
    "transitions": [
      {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Shoot"}]},
      {"from": "Shoot", "to": "Idle", "exitTime": 1}]}]})";

// Setting a trigger leaves it pending until a transition takes it. GetBool reads that pending
// flag, which is true before the frame and false after it.
TEST(AnimatorTest, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
  Rig rig(Controller(SHOOTER));
  rig.animator->SetTrigger("Shoot");
  rig.animator->SetTrigger("Shoot");  // setting twice is still one pending trigger
  EXPECT_TRUE(rig.animator->GetBool("Shoot"));
  // The transition is taken at the start of the step and Shoot gets all of it, so Shoot has now
  // run 0.125 s.
  rig.Frames(1, STEP);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
  EXPECT_FALSE(rig.animator->GetBool("Shoot"));
  rig.Frames(8, STEP);  // Shoot ends after 0.5 s and Idle does not start it again
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Shoot ended in the fourth frame and Idle was current for the rest. A trigger still pending
  // would have started Shoot again and given a second Hit.
  EXPECT_EQ(rig.receiver->Names(), Names{"Hit"});
}

TEST(AnimatorTest, TriggerSetWhileNoTransitionTestsItWaitsAndCanBeReset) {
  Rig rig(Controller(SHOOTER));
  rig.animator->Play("Shoot");
  rig.animator->SetTrigger("Shoot");  // Shoot has no transition on the trigger: it stays pending
  // Both transitions happen in the same step: Shoot reaches its exit time at 0.5 s, Idle is
  // entered with no time left, and its condition is tested at once. The second Shoot therefore
  // stands at its start.
  rig.Frames(4, STEP);                // back in Idle at 0.5 s, where the pending trigger starts Shoot again
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
  EXPECT_FALSE(rig.animator->GetBool("Shoot"));

  // The second Shoot runs its 0.5 s, so Idle is current when the trigger is set and reset below.
  rig.Frames(4, STEP);
  rig.animator->SetTrigger("Shoot");
  rig.animator->ResetTrigger("Shoot");
  rig.Frames(4, STEP);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // One Hit for each of the two Shoot runs; the trigger that was reset started no third one.
  EXPECT_EQ(rig.receiver->Names(), (Names{"Hit", "Hit"}));
}

// The events are written out of time order, and the tests expect them in time order. Tick comes
// first and so is the default state. No transition leads to Once, so tests reach it with Play.
const char* TICKER = R"({
  "parameters": [{"name": "Rate", "type": "float", "default": 1}],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Tick", "length": 1, "loop": true, "speedParameter": "Rate", "events": [
        {"time": 0.75, "operation": "Count", "argument": 3},
        {"time": 0.25, "operation": "Count", "argument": 1},
        {"time": 0.5, "operation": "Count", "argument": 2}]},
      {"name": "Once", "length": 2, "events": [
        {"time": 1.0, "operation": "Say", "argument": "end"},
        {"time": 0.0, "operation": "Say", "argument": "start"}]}]}]})";

// Ten frames cover one full pass and a quarter of the next: the events at 0.25, 0.5 and 0.75 fire,
// then the one at 0.25 again at 1.25 s.
TEST(AnimatorTest, EventsFireInTimeOrderAtTheirTimesAndAgainEachLoop) {
  Rig rig(Controller(TICKER));
  rig.Frames(10, STEP);  // 1.25 s
  // Must be an ASSERT, as the loop below reads four entries.
  ASSERT_EQ(rig.receiver->calls.size(), 4u);
  EXPECT_EQ(rig.receiver->Names(), (Names{"Count:1", "Count:2", "Count:3", "Count:1"}));
  // The recorded time is that of the frame that reached the event, and with this step each event
  // falls exactly on a frame.
  const double expected[] = {0.25, 0.5, 0.75, 1.25};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rig.receiver->calls[i].gameTime, expected[i]) << i;
}

// The animator's speed and the state's speed parameter are multiplied. At speed 2 a frame moves
// Tick by 0.25, so the first event comes after one frame, at 0.125 s.
TEST(AnimatorTest, EventTimesFollowThePlaybackSpeedAndTheSpeedParameter) {
  Rig rig(Controller(TICKER));
  rig.animator->SetSpeed(2.0f);
  rig.Frames(3, STEP);  // 0.375 s at double speed: normalised 0.75
  EXPECT_EQ(rig.receiver->Names(), (Names{"Count:1", "Count:2", "Count:3"}));
  EXPECT_DOUBLE_EQ(rig.receiver->calls[0].gameTime, 0.125);
  EXPECT_DOUBLE_EQ(rig.receiver->calls[2].gameTime, 0.375);

  rig.receiver->calls.clear();
  rig.animator->SetSpeed(1.0f);
  // Each frame now moves Tick by 0.125 * 1 * 0.5 = 0.0625.
  rig.animator->SetFloat("Rate", 0.5f);
  rig.Frames(4, STEP);  // 0.5 s at half speed: from 0.75 to 1.0
  // The event at 0.75 does not fire again when playback goes on from 0.75: a step fires the events
  // after its start up to and including its end.
  EXPECT_TRUE(rig.receiver->calls.empty());
  rig.Frames(2, STEP);  // to 1.125: nothing; then 1.25 fires at the next frame
  rig.Frames(2, STEP);
  EXPECT_EQ(rig.receiver->Names(), Names{"Count:1"});
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-6f);
}

// A step longer than the state must not merge passes. 2.6 s is two full passes with three events
// each, plus the events at 2.25 and 2.5, which makes eight.
TEST(AnimatorTest, OneBigStepFiresEveryCrossedEventOnceInOrder) {
  Rig rig(Controller(TICKER));
  rig.animator->Advance(2.6f);
  EXPECT_EQ(rig.receiver->Names(), (Names{"Count:1", "Count:2", "Count:3", "Count:1", "Count:2", "Count:3", "Count:1",
                                          "Count:2"}));
  rig.receiver->calls.clear();
  rig.animator->Play("Once");
  rig.animator->Advance(10.0f);  // far past the end of a state that does not loop
  rig.animator->Advance(10.0f);
  // Entering a state also fires an event at time 0. Without a loop the event at 1 fires when the
  // end is reached and not again in the second Advance.
  EXPECT_EQ(rig.receiver->Names(), (Names{"Say:start", "Say:end"}));
  // The time of a state that does not loop is not held at 1: 20 s over a length of 2 s gives 10.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 10.0f);
}

TEST(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFires) {
  Rig rig(Controller(TICKER));
  rig.Frames(1, STEP);
  rig.animator->SetEnabled(false);
  // One frame has run, so this is 0.125 and no event has been reached. The 20 frames that follow
  // would pass several.
  float before = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  rig.Frames(20, STEP);
  EXPECT_TRUE(rig.receiver->calls.empty());
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);

  // The object is made inactive before the animator is enabled again, so the animator's own flag
  // is on while its object is off.
  rig.object->SetActive(false);
  rig.animator->SetEnabled(true);
  rig.Frames(20, STEP);
  EXPECT_TRUE(rig.receiver->calls.empty());  // an inactive object's animator is not enabled in the hierarchy

  rig.object->SetActive(true);  // enabled again: starts over in the default state with default parameters
  // Read before any frame runs: the restart happens as part of SetActive itself.
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  rig.Frames(2, STEP);
  EXPECT_EQ(rig.receiver->Names(), Names{"Count:1"});
}

// Play takes effect within the call, so the state can be read before the next frame. The starting
// point is given in normalised time.
TEST(AnimatorTest, PlayJumpsAtOnceAndSkipsEarlierEvents) {
  Rig rig(Controller(TICKER));
  rig.animator->Play("Tick", 0, 0.5f);
  AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Tick"));
  // IsName accepts the bare state name and also the form "Layer.State".
  EXPECT_TRUE(info.IsName("Base Layer.Tick"));
  EXPECT_FALSE(info.IsName("Once"));
  EXPECT_EQ(info.normalizedTime, 0.5f);
  EXPECT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
  rig.Frames(2, STEP);  // 0.5 .. 0.75: the event at 0.5 (where it started) and at 0.75
  // An event exactly at the starting point counts as not yet fired, unlike one that playback has
  // already reached. The event at 0.25 lies before the start and is skipped.
  EXPECT_EQ(rig.receiver->Names(), (Names{"Count:2", "Count:3"}));

  rig.receiver->calls.clear();
  rig.animator->Play("Once", -1);  // -1: whichever layer has it
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
  // A name that no state has leaves the current state as it is.
  rig.animator->Play("Nowhere");
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
}

// Draw plays once, then Aim (looping) follows at Draw's end; the int parameter Gun brings Holster.
const char* GUNSLINGER = R"({
  "parameters": [{"name": "Gun", "type": "int"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Draw", "length": 0.5, "events": [{"time": 0.5, "operation": "Say", "argument": "drawn"},
                                                  {"time": 1, "operation": "Say", "argument": "draw end"}]},
      {"name": "Aim", "length": 1, "loop": true, "events": [{"time": 0, "operation": "Say", "argument": "aim"}]},
      {"name": "Holster", "length": 0.25, "events": [{"time": 1, "operation": "Say", "argument": "holstered"}]}],
    "transitions": [
      {"from": "Idle", "to": "Draw", "conditions": [{"parameter": "Gun", "mode": "equals", "value": 1}]},
      {"from": "Draw", "to": "Aim", "exitTime": 1},
      {"from": "Aim", "to": "Holster", "conditions": [{"parameter": "Gun", "mode": "equals", "value": 0}]},
      {"from": "Holster", "to": "Idle", "exitTime": 1}]}]})";

// Time left over after a transition is spent in the next state. If it were dropped, the result
// would depend on the frame length.
TEST(AnimatorTest, ExitTimeTransitionStartsExactlyThereAndTheRestOfTheStepGoesOn) {
  Rig rig(Controller(GUNSLINGER));
  rig.animator->SetInteger("Gun", 1);
  rig.Frames(1, 0.2f);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Draw"));
  rig.Frames(2, 0.2f);  // 0.6 s: Draw ended at 0.5 s and Aim has run 0.1 s
  AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Aim"));
  EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-5f);
  // Draw's event at its end comes before Aim's event at its start, although both belong to the
  // same instant, 0.5 s.
  EXPECT_EQ(rig.receiver->Names(), (Names{"Say:drawn", "Say:draw end", "Say:aim"}));

  rig.receiver->calls.clear();
  rig.animator->SetInteger("Gun", 0);
  // Aim is left at the start of the step, so it fires nothing more. Holster uses 0.25 s and Idle
  // gets the other 0.75 s; it stays there because Gun is 0 and the transition to Draw wants 1.
  rig.animator->Advance(1.0f);  // Holster (0.25 s) and on into Idle within one step
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  EXPECT_EQ(rig.receiver->Names(), Names{"Say:holstered"});
}

// With both an exit time and a condition, both must hold. The first rig meets the condition after
// the exit point, the second one before it.
TEST(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForThatPointOfEachPass) {
  Rig rig(Controller(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "L", "states": [{"name": "Loop", "length": 1, "loop": true}, {"name": "Next", "length": 1}],
      "transitions": [{"from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "true"}]}]}]})"));
  // The exit point at 0.5 goes by while Go is still false, so Loop keeps playing.
  rig.Frames(6, STEP);  // 0.75 into the first pass
  rig.animator->SetBool("Go", true);
  rig.Frames(1, STEP);  // 0.875: past this pass's 0.5, so it goes at once
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Next"));

  // The controller is constant and shared by both animators. Current state and parameter values
  // belong to the animator, so Go starts out false again here.
  Rig late(rig.animator->controller());
  late.Frames(2, STEP);  // 0.25
  late.animator->SetBool("Go", true);
  late.Frames(1, STEP);  // 0.375: not yet
  EXPECT_TRUE(late.animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  late.Frames(1, STEP);  // reaches 0.5 exactly
  EXPECT_TRUE(late.animator->GetCurrentAnimatorStateInfo(0).IsName("Next"));
  // The step ended exactly at the exit point, which leaves no time for Next.
  EXPECT_NEAR(late.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

// Each case builds a graph that goes from A to B on a single condition, sets P and runs one frame.
TEST(AnimatorTest, ConditionModesCompareAsDeclared) {
  struct Case {
    const char* type;
    const char* condition;  // JSON of the condition on parameter "P"
    const char* set;        // "int:5", "float:0.5", "bool:1"
    // Whether B is expected to be current after that frame.
    bool moves;
  };
  // The cases with equal values fix the borders: "greater" and "less" are strict, so 2 is neither
  // greater nor less than 2, and 0.5 is not greater than 0.5.
  const Case cases[] = {
      {"int", R"("mode": "equals", "value": 2)", "int:2", true},
      {"int", R"("mode": "equals", "value": 2)", "int:3", false},
      {"int", R"("mode": "notEqual", "value": 2)", "int:3", true},
      {"int", R"("mode": "notEqual", "value": 0)", "int:0", false},
      {"int", R"("mode": "greater", "value": 2)", "int:3", true},
      {"int", R"("mode": "greater", "value": 2)", "int:2", false},
      {"int", R"("mode": "less", "value": 2)", "int:1", true},
      {"int", R"("mode": "less", "value": 2)", "int:2", false},
      {"float", R"("mode": "greater", "value": 0.5)", "float:0.6", true},
      {"float", R"("mode": "greater", "value": 0.5)", "float:0.5", false},
      {"float", R"("mode": "less", "value": 0.5)", "float:0.4", true},
      {"bool", R"("mode": "true")", "bool:1", true},
      {"bool", R"("mode": "true")", "bool:0", false},
      {"bool", R"("mode": "false")", "bool:0", true},
  };
  for (const Case& c : cases) {
    std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                       R"("}], "layers": [{"name": "L", "states": [{"name": "A", "length": 1, "loop": true},
                       {"name": "B", "length": 1, "loop": true}], "transitions": [{"from": "A", "to": "B",
                       "conditions": [{"parameter": "P", )" + c.condition + "}]}]}]}";
    // A new rig for each case, so no parameter value or state carries over.
    Rig rig(Controller(json));
    std::string set = c.set;
    // Takes the part after the colon: "float:0.5" gives "0.5". The part before it picks the setter
    // and agrees with the declared type in each row.
    std::string value = set.substr(set.find(':') + 1);
    if (set.starts_with("int")) rig.animator->SetInteger("P", std::stoi(value));
    if (set.starts_with("float")) rig.animator->SetFloat("P", std::stof(value));
    if (set.starts_with("bool")) rig.animator->SetBool("P", value == "1");
    rig.Frames(1, STEP);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves) << c.type << " " << c.condition << " " << c.set;
  }
}

// Go and Die both hold in the first frame. The graph lists A to B first, but the transition from
// "*" wins, so its place in the file does not decide.
TEST(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
  Rig rig(Controller(R"({
    "parameters": [{"name": "Die", "type": "bool"}, {"name": "Go", "type": "trigger"}],
    "layers": [{"name": "L", "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true},
                                        {"name": "Dead", "length": 1, "events": [{"time": 0, "operation": "Hit"}]}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                      {"from": "*", "to": "Dead", "conditions": [{"parameter": "Die", "mode": "true"}]}]}]})"));
  rig.animator->SetTrigger("Go");
  rig.animator->SetBool("Die", true);
  // Five frames rather than one, since Die stays true: if "*" also applied to Dead itself, each
  // frame would enter it again and fire its event at time 0.
  rig.Frames(5, STEP);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  EXPECT_TRUE(rig.animator->GetBool("Go"));  // A -> B never ran, so the trigger is still pending
  EXPECT_EQ(rig.receiver->Names(), Names{"Hit"});  // Dead was entered once, not again every frame
}

// Low and High both drive Arm's position and rotation, which blend during the fade. The scale of
// the root object is driven by High alone.
TEST(AnimatorTest, TracksMoveChildrenAndBlendDuringACrossFade) {
  Rig rig(Controller(R"({
    "parameters": [{"name": "Up", "type": "trigger"}],
    "layers": [{"name": "L", "states": [
        {"name": "Low", "length": 1, "loop": true,
         "tracks": [{"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]]]},
                    {"path": "Arm", "property": "localRotation", "keys": [[0, [0, 0, 0]]]}]},
        {"name": "High", "length": 1, "loop": true,
         "tracks": [{"path": "Arm", "property": "localPosition", "keys": [[0, [0, 2, 0]], [1, [0, 2, 0]]]},
                    {"path": "Arm", "property": "localRotation", "keys": [[0, [0, 90, 0]]]},
                    {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]}]}],
      "transitions": [{"from": "Low", "to": "High", "duration": 0.5, "conditions": [{"parameter": "Up"}]}]}]})"));
  // Arm is created after the controller was set; the tracks find it by the path "Arm" below the
  // animated object.
  auto* arm = rig.world.CreateGameObject("Arm", &rig.object->transform());
  rig.Frames(1, STEP);
  EXPECT_EQ(arm->transform().localPosition(), Vector3(0, 0, 0));
  rig.animator->SetTrigger("Up");
  // The fade starts with this step, so 0.25 s of its 0.5 s gives a weight of 0.5: y lies halfway
  // between 0 and 2, the angle halfway between 0 and 90.
  rig.animator->Advance(0.25f);  // halfway through the fade
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  // During a fade the current state is still the one being left.
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Low"));
  EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(rig.object->transform().localScale().x, 1.5f, 1e-5f);  // only High drives it: High's value at 0.25
  rig.animator->Advance(0.25f);
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("High"));
  // High has been running since the fade began, so it stands at 0.5 when the fade ends and does
  // not start over.
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-5f);
}

// A channel is a named number that a track sets for an object, read back with ReadChannel. The
// second track has no path and so drives the animator's own object.
TEST(AnimatorTest, ChannelsAreReadByTheObjectTheyAnimate) {
  Rig rig(Controller(R"({"layers": [{"name": "L", "states": [{"name": "Fade", "length": 1,
      "tracks": [{"path": "Panel", "property": "channel", "channel": "alpha", "keys": [[0, 0], [1, 1]]},
                 {"property": "channel", "channel": "alpha", "keys": [[0, 0.25]]}]}]}]})"));
  auto* panel = rig.world.CreateGameObject("Panel", &rig.object->transform());
  auto* deeper = rig.world.CreateGameObject("Label", &panel->transform());
  // Before the first advance there is no value, which is different from a value of 0.
  EXPECT_FALSE(Animator::ReadChannel(*panel, "alpha"));
  rig.animator->Advance(0.5f);
  ASSERT_TRUE(Animator::ReadChannel(*panel, "alpha"));
  // The keys run from 0 at the start to 1 at the end, so half way through the value is 0.5.
  EXPECT_NEAR(*Animator::ReadChannel(*panel, "alpha"), 0.5f, 1e-6f);
  EXPECT_NEAR(*Animator::ReadChannel(*rig.object, "alpha"), 0.25f, 1e-6f);
  EXPECT_FALSE(Animator::ReadChannel(*deeper, "alpha"));  // nothing animates the label itself
  EXPECT_FALSE(Animator::ReadChannel(*panel, "tint"));
}

// The operation calls Play while the animator is in the middle of Advance, so the animator has to
// notice the change before it goes on with its events.
TEST(AnimatorTest, EventThatPlaysAnotherStateStopsTheRestOfTheOldPass) {
  Rig rig(Controller(R"({"layers": [{"name": "L", "states": [
      {"name": "A", "length": 1, "events": [{"time": 0.25, "operation": "Hit"}, {"time": 0.5, "operation": "Count", "argument": 9}]},
      {"name": "B", "length": 1, "events": [{"time": 0.1, "operation": "Say", "argument": "b"}]}]}]})"));
  rig.receiver->onHit = [&] { rig.animator->Play("B"); };
  rig.animator->Advance(0.75f);  // A's second event would lie in this step, but A was left at its first
  // The 0.5 s left in the step is not spent in B either, or "Say:b" at 0.1 would already be in the
  // list.
  EXPECT_EQ(rig.receiver->Names(), Names{"Hit"});
  rig.animator->Advance(0.25f);
  EXPECT_EQ(rig.receiver->Names(), (Names{"Hit", "Say:b"}));
}

// The operation destroys the very object whose animator is calling it. The advance must then stop
// without touching the animator or its remaining events.
TEST(AnimatorTest, EventThatDestroysTheObjectEndsTheAdvanceSafely) {
  Rig rig(Controller(R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "loop": true,
      "events": [{"time": 0.1, "operation": "Hit"}, {"time": 0.2, "operation": "Hit"}]}]}]})"));
  // Counted in a local variable because the receiver and its list of calls are gone after the
  // first event.
  int hits = 0;
  rig.receiver->onHit = [&] {
    ++hits;
    // DestroyImmediate removes the object within the event, so the animator does not live on until
    // the end of the frame.
    rig.world.DestroyImmediate(rig.object);
  };
  LogCapture capture;
  rig.Frames(1, 0.3f);  // both events lie in this step; the first one ends the animator
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(rig.world.Find("Hero"), nullptr);
  // The message after << is evaluated just on failure, when there is at least one line to read.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].message;
  // Further frames check that the world goes on stepping without the animator.
  rig.Frames(2, STEP);
}

// An exception from one operation must not leave the step or skip the events behind it. Both
// events lie within the single 0.25 s frame.
TEST(AnimatorTest, ThrowingOperationIsLoggedAndLaterEventsStillFire) {
  Rig rig(Controller(R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1,
      "events": [{"time": 0.1, "operation": "Hit"}, {"time": 0.2, "operation": "Count", "argument": 1}]}]}]})"));
  rig.receiver->onHit = [] { throw std::runtime_error("hit went wrong"); };
  LogCapture capture;
  rig.Frames(1, 0.25f);
  EXPECT_TRUE(capture.Contains("hit went wrong"));
  // Hit is in the list although it threw, because the receiver records a call before it runs
  // onHit.
  EXPECT_EQ(rig.receiver->Names(), (Names{"Hit", "Count:1"}));
}

// Builds its own world because Rig adds a Receiver, and this object must have no component that
// offers Hit.
TEST(AnimatorTest, EventWithoutReceiverIsAnErrorLine) {
  auto controller = Controller(R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1,
      "events": [{"time": 0.1, "operation": "Hit"}]}]}]})");
  World world;
  world.MakeCurrent();
  Time::Reset();
  auto* go = world.CreateGameObject("Lonely");
  go->AddComponent<Animator>()->SetController(controller);
  LogCapture capture;
  world.Step(0.25f);
  // The one event gives exactly one line; the ASSERT also guards the reads of the first line.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
  EXPECT_EQ(capture.Lines()[0].message, "Animation event \"Hit\" of state \"A\" on \"Lonely\" has no receiver");
}

// Each wrong setter call gives one warning and is otherwise ignored; nothing throws. An unknown
// name and a wrong type have their own messages.
TEST(AnimatorTest, WrongParameterNamesAndTypesWarnAndChangeNothing) {
  Rig rig(Controller(SHOOTER));
  LogCapture capture;
  rig.animator->SetInteger("Nope", 3);
  rig.animator->SetFloat("Mode", 2.0f);
  rig.animator->SetTrigger("Mode");
  // Mode still has its default, so neither SetFloat nor SetTrigger changed it. This read is
  // correct and adds no fourth line to the count below.
  EXPECT_EQ(rig.animator->GetInteger("Mode"), 0);
  ASSERT_EQ(capture.Lines().size(), 3u);
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.type, LogType::Warning);
  EXPECT_EQ(capture.Lines()[0].message, "Animator on \"Hero\": parameter \"Nope\" does not exist");
  EXPECT_EQ(capture.Lines()[1].message, "Animator on \"Hero\": parameter \"Mode\" is int, not float (SetFloat)");
}

TEST(AnimatorTest, LayersAreFoundByNameAndAdvanceIndependently) {
  Rig rig(Controller(R"({"layers": [
      {"name": "Body", "states": [{"name": "Walk", "length": 1, "loop": true}]},
      {"name": "Face", "states": [{"name": "Blink", "length": 0.5, "loop": true}]}]})"));
  EXPECT_EQ(rig.animator->layerCount(), 2);
  EXPECT_EQ(rig.animator->GetLayerIndex("Face"), 1);
  // An unknown layer name gives -1, not an error.
  EXPECT_EQ(rig.animator->GetLayerIndex("Legs"), -1);
  EXPECT_EQ(rig.animator->GetLayerName(0), "Body");
  // Both layers move by the same 0.25 s, but each counts in its own state's length: 0.25 of Walk
  // and 0.5 of Blink.
  rig.Frames(2, STEP);
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(1).IsName("Face.Blink"));
  // Layers are 0 and 1 here, so 2 is the first index out of range.
  EXPECT_THROW(rig.animator->GetCurrentAnimatorStateInfo(2), ArgumentOutOfRangeException);
}

TEST(AnimatorTest, UnscaledAnimatorKeepsRealTimeInSlowMotion) {
  Rig rig(Controller(TICKER));
  Time::SetTimeScale(0.25f);
  rig.Frames(2, STEP);
  // Two frames of 0.125 s at a quarter of the speed give 0.0625.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0625f);
  rig.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  rig.Frames(2, STEP);
  // The position is kept when the mode changes, and the next two frames count in full: 0.0625 +
  // 0.25 = 0.3125.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3125f);
  // The scale belongs to the global clock, so it would otherwise still apply in later tests.
  Time::SetTimeScale(1.0f);
}

// The system lists enabled animators. The counts right after SetEnabled show that it is updated in
// the call itself, with no frame needed.
TEST(AnimatorTest, SystemForgetsDestroyedAndDisabledAnimators) {
  Rig rig(Controller(TICKER));
  auto* system = rig.world.GetSystem<AnimationSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->animatorCount(), 1u);
  rig.animator->SetEnabled(false);
  EXPECT_EQ(system->animatorCount(), 0u);
  rig.animator->SetEnabled(true);
  EXPECT_EQ(system->animatorCount(), 1u);
  rig.world.Destroy(rig.object);
  // The count after Destroy is read once a frame has run.
  rig.Frames(1, STEP);
  EXPECT_EQ(system->animatorCount(), 0u);
}

}  // namespace

namespace {

// A speed of 1 / timeScale becomes infinite on a paused clock, and infinity times a step of 0 is
// NaN. Once added to the position, NaN would stay there for good.
TEST(AnimatorTest, InfiniteSpeedOnAPausedClockKeepsTimesFinite) {
  Rig rig(Controller(TICKER));
  Time::SetTimeScale(0.0f);
  rig.animator->SetSpeed(1.0f / Time::TimeScale());
  // The state's own speed factor gets the same treatment as the animator's speed.
  rig.animator->SetFloat("Rate", std::numeric_limits<float>::infinity());
  rig.Frames(3, STEP);
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Time::SetTimeScale(1.0f);
  rig.animator->SetSpeed(1.0f);
  rig.animator->SetFloat("Rate", 1.0f);
  rig.Frames(2, STEP);
  // Playback goes on normally from 0, which shows that nothing was spoilt while the clock stood
  // still.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // Negative speeds become 0, so an animator cannot be made to play backwards this way.
  rig.animator->SetSpeed(-3.0f);
  EXPECT_EQ(rig.animator->speed(), 0.0f);
}

}  // namespace
