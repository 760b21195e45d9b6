// The shipped demo scene: lifecycle lines in order, a routine that waits, one template built twice.
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Keeps just the lines of the two logger components, so other log output cannot upset the exact
// comparisons. With position 0, rfind is a starts-with test.
std::vector<std::string> DemoLines(const LogCapture& capture) {
  std::vector<std::string> out;
  for (const std::string& m : capture.Messages())
    if (m.rfind("LifecycleLogger ", 0) == 0 || m.rfind("DelayedLogger ", 0) == 0) out.push_back(m);
  return out;
}

TEST(DemoContent, DemoFilesLoadWithoutErrors) {
  Content content = Content::Open(Content::DefaultRoot());
  for (const ContentError& e : content.errors())
    EXPECT_FALSE(e.file == "demo/spinning_crate.json" || e.file == "scenes/Demo.json") << e.ToString();
  ASSERT_NE(content.database()->FindScene("Demo"), nullptr);
  EXPECT_TRUE(content.database()->FindScene("Demo")->loaded);
}

TEST(DemoContent, SceneRunsItsLifecycleRoutineAndSpinners) {
  Content content = Content::Open(Content::DefaultRoot());
  World world;
  content.Install(world);
  // Capturing starts before LoadScene, because Awake and OnEnable already run inside it.
  LogCapture capture;
  ASSERT_TRUE(world.LoadScene("Demo"));
  std::vector<std::string> woke = {
      "LifecycleLogger Director Awake", "LifecycleLogger Director OnEnable", "LifecycleLogger CrateA Awake",
      "LifecycleLogger CrateA OnEnable", "LifecycleLogger Lid Awake",        "LifecycleLogger Lid OnEnable",
      "LifecycleLogger CrateB Awake",   "LifecycleLogger CrateB OnEnable",   "LifecycleLogger Lid Awake",
      "LifecycleLogger Lid OnEnable"};
  // Each object finishes Awake and OnEnable before the next begins, parents before children. No
  // Start line appears until the world steps.
  EXPECT_EQ(DemoLines(capture), woke);

  capture.Clear();
  for (int i = 0; i < 24; ++i) world.Step(1.0f / 60);  // 0.4 s: the delayed line is not due yet
  std::vector<std::string> started = {"LifecycleLogger Director Start", "LifecycleLogger CrateA Start",
                                      "LifecycleLogger Lid Start", "LifecycleLogger CrateB Start",
                                      "LifecycleLogger Lid Start"};
  EXPECT_EQ(DemoLines(capture), started);
  capture.Clear();
  // Together with the 24 frames above this makes 36 / 60 = 0.6 s, just past the half second the
  // routine waits for.
  for (int i = 0; i < 12; ++i) world.Step(1.0f / 60);  // 0.6 s
  EXPECT_EQ(DemoLines(capture), std::vector<std::string>{"DelayedLogger Director: half a second has passed"});

  // Each crate spins itself and its lid's knob, independently of the other copy.
  GameObject* a = world.Find("CrateA");
  GameObject* b = world.Find("CrateB");
  ASSERT_TRUE(a && b);
  // All 36 frames count, so t is 0.6: CrateA turns 45 * 0.6 = 27 degrees, CrateB goes from 45 to
  // 72, and the knob turns 108.
  const float t = 36.0f / 60;
  EXPECT_NEAR(Mathf::DeltaAngle(a->transform().localEulerAngles().y, 45 * t), 0, 0.1f);
  EXPECT_NEAR(Mathf::DeltaAngle(b->transform().localEulerAngles().y, 45 + 45 * t), 0, 0.1f);
  Transform* knob = a->transform().Find("Lid/Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_NEAR(Mathf::DeltaAngle(knob->localEulerAngles().z, 180 * t), 0, 0.1f);
  // The lid must not turn against its crate; its knob alone has a spin of its own.
  EXPECT_NEAR(Mathf::DeltaAngle(a->transform().Find("Lid")->localEulerAngles().z, 0), 0, 1e-3f);

  capture.Clear();
  world.DestroyImmediate(a);
  // OnDisable runs from parent to child, OnDestroy from child to parent. CrateB logs nothing, as
  // it shares no objects with CrateA.
  EXPECT_EQ(DemoLines(capture), (std::vector<std::string>{"LifecycleLogger CrateA OnDisable", "LifecycleLogger Lid OnDisable",
                                                          "LifecycleLogger Lid OnDestroy", "LifecycleLogger CrateA OnDestroy"}));
}

}  // namespace
}  // namespace engine
