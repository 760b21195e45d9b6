/*
 * Drives tweens with fixed 0.05 s steps and checks the values they write, when they end and what
 * they call back. Gauge supplies the driven fields, and its Fill tags each tween with the target
 * and property "value", which decides what replaces or kills it. Most timings are whole numbers of
 * steps, so expected values can be worked out by hand. The last two tests call the easing
 * functions directly, with no world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr float FRAME = 0.05f;

// A value to drive, on an object so it can own tweens.
class Gauge : public Component {
 public:
  float value = 0.0f;
  Color tint = Color::White();
  // The target and name form a key: a second Fill on the same gauge ends the first, while a tween
  // under another name runs beside it.
  Tweener Fill(float end, float duration) {
    return Tween::To(this, [this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetTarget(this, "value");
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is static state shared between tests, so it is reset before the world takes its
    // first step.
    Time::Reset();
    world.MakeCurrent();
    gauge = world.CreateGameObject("G")->AddComponent<Gauge>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(FRAME);
  }
  World world;
  Gauge* gauge = nullptr;
};

TEST_F(TweenTest, ReachesTheEndValueExactlyAtTheEndTimeAndCallsBackOnce) {
  int completions = 0;
  gauge->Fill(1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    world.Step(FRAME);
    seen.push_back(gauge->value);
  }
  EXPECT_NEAR(seen[0], 0.25f, 1e-5f);
  EXPECT_NEAR(seen[1], 0.5f, 1e-5f);
  EXPECT_NEAR(seen[2], 0.75f, 1e-5f);
  // Exact, unlike the steps before it: the last write has to be the end value itself, not an
  // interpolation that comes close.
  EXPECT_EQ(seen[3], 1.0f);
  EXPECT_EQ(completions, 1);
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenSystem::Of(world).activeCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
  // Steps 1 and 2 use up the delay. Steps 3 and 4 then run from 0.5 to 1, which gives 0.75 and 1;
  // a start read at creation would give 0.5 at step 3.
  gauge->Fill(1.0f, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
  world.Step(FRAME);
  gauge->value = 0.5f;  // changed during the delay: the tween starts from here
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 0.5f);
  world.Step(FRAME);
  EXPECT_NEAR(gauge->value, 0.75f, 1e-5f);
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheFirstAdvance) {
  bool done = false;
  gauge->Fill(3.0f, 0.0f).OnComplete([&] { done = true; });
  // Creating the tween writes nothing, even with no time to wait. The value and the callback both
  // come with the next step.
  EXPECT_EQ(gauge->value, 0.0f);
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 3.0f);
  EXPECT_TRUE(done);
}

// A tween made during a frame counts from that frame's clock, so it ends duration later in game time.
class Starter : public Component {
 public:
  Gauge* gauge = nullptr;
  bool started = false;
  double startTime = 0, endTime = 0;
  // Runs its body once, since a new Fill in each frame would keep replacing the tween before it
  // could end.
  void Update() override {
    if (started) return;
    started = true;
    startTime = Time::GameTimeD();
    gauge->Fill(1.0f, 0.2f).OnComplete([this] { endTime = Time::GameTimeD(); });
  }
};

TEST_F(TweenTest, TweenMadeInUpdateEndsItsDurationLaterInGameTime) {
  auto* s = world.CreateGameObject("S")->AddComponent<Starter>();
  s->gauge = gauge;
  Frames(8);
  // If the tween were credited with the 0.05 s of the frame that made it, the difference would be
  // 0.15 instead of 0.2.
  EXPECT_NEAR(s->endTime - s->startTime, 0.2, 1e-6);
}

TEST_F(TweenTest, SameTargetAndPropertyReplacesTheRunningTween) {
  bool firstCompleted = false;
  Tweener first = gauge->Fill(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { firstCompleted = true; });
  Frames(2);  // value 1.0
  Tweener second = gauge->Fill(0.0f, 0.1f).SetEase(Ease::Linear);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  world.Step(FRAME);
  EXPECT_NEAR(gauge->value, 0.5f, 1e-5f);  // halfway from where the first left it
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 0.0f);
  // One more second takes the clock past the first tween's end, so a survivor would have written
  // 10 and called back by now.
  Frames(20);
  EXPECT_FALSE(firstCompleted);
  EXPECT_EQ(gauge->value, 0.0f);
}

TEST_F(TweenTest, DifferentPropertiesOfOneTargetRunSideBySide) {
  gauge->Fill(1.0f, 0.1f);
  Tween::To(gauge, [this] { return gauge->tint; }, [this](Color c) { gauge->tint = c; }, Color::Red(), 0.1f)
      .SetTarget(gauge, "tint");
  EXPECT_EQ(TweenSystem::Of(world).activeCount(), 2);
  Frames(2);
  EXPECT_EQ(gauge->value, 1.0f);
  EXPECT_EQ(gauge->tint, Color::Red());
}

TEST_F(TweenTest, DestroyedOwnerEndsTheTweenWithoutCallingBack) {
  float outside = 0.0f;
  bool called = false;
  auto* holder = world.CreateGameObject("H");
  // The holder is only the owner here; the driven value is a local, so it can still be read after
  // the holder is gone.
  Tweener t = Tween::To(holder, [&] { return outside; }, [&](float v) { outside = v; }, 1.0f, 0.2f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { called = true; });
  world.Step(FRAME);
  float atDestroy = outside;
  world.Destroy(holder);
  world.Step(FRAME);  // destruction happens at the end of this frame; the tween still ran in it
  float afterFrame = outside;
  Frames(10);
  EXPECT_GT(atDestroy, 0.0f);
  EXPECT_EQ(outside, afterFrame);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByTargetEndsItsTweensAndCanComplete) {
  bool completed = false;
  gauge->Fill(2.0f, 1.0f).OnComplete([&] { completed = true; });
  world.Step(FRAME);
  EXPECT_TRUE(Tween::IsTweening(gauge));
  // Passing true jumps to the end value and runs the callback before Kill returns. The result is
  // the number of tweens ended.
  EXPECT_EQ(Tween::Kill(gauge, true), 1);
  EXPECT_EQ(gauge->value, 2.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(Tween::IsTweening(gauge));

  gauge->Fill(5.0f, 1.0f);
  world.Step(FRAME);
  float mid = gauge->value;
  EXPECT_EQ(Tween::Kill(gauge), 1);
  // 1.5 s is longer than the killed tween's 1 s, so any further write would show.
  Frames(30);
  EXPECT_EQ(gauge->value, mid);
  EXPECT_EQ(Tween::Kill(gauge), 0);
}

TEST_F(TweenTest, ScaleTweenDrivesLocalScaleAndFollowsTheTimeScaleUnlessUnscaled) {
  Transform& t = gauge->transform();
  t.SetLocalScale(Vector3(1.3f));
  Tween::Scale(t, Vec3::One, 0.1f);
  Time::SetTimeScale(0.5f);
  // Two steps at half speed cover half of the 0.1 s, so the scale is still between 1.3 and 1. The
  // unscaled tween below finishes in the same two steps.
  Frames(2);  // only 0.05 s of game time
  EXPECT_GT(t.localScale().x, 1.0f);
  Frames(2);
  EXPECT_EQ(t.localScale(), Vec3::One);

  t.SetLocalScale(Vector3(2.0f));
  Tween::Scale(t, Vec3::One, 0.1f).SetUnscaled();
  Frames(2);
  EXPECT_EQ(t.localScale(), Vec3::One);
  // The time scale is static too and would otherwise stay at one half after this test.
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, CompletionCallbackCanStartTheNextTween) {
  gauge->Fill(1.0f, 0.05f).OnComplete([this] { gauge->Fill(0.0f, 0.05f).SetEase(Ease::Linear); });
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 1.0f);
  // The finished tween is gone and its successor, made inside the callback, is registered but not
  // yet advanced: the value is still 1.
  EXPECT_EQ(TweenSystem::Of(world).activeCount(), 1);
  world.Step(FRAME);
  EXPECT_EQ(gauge->value, 0.0f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersKeepRunning) {
  LogCapture capture;
  gauge->Fill(1.0f, 0.05f).OnComplete([] { throw std::runtime_error("callback failed"); });
  float other = 0.0f;
  // Made after the throwing tween and ending in the same step, so it reaches 4 only if the
  // exception does not stop the step.
  Tween::To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 4.0f, 0.05f);
  world.Step(FRAME);
  EXPECT_EQ(other, 4.0f);
  EXPECT_TRUE(capture.Contains("callback failed"));
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // The loop runs up to OutBack, so an ease added after it in the enum is not covered until this
  // bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::OutBack); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
    EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
    EXPECT_EQ(ParseEase(EaseName(e)), e);
  }
  EXPECT_FALSE(ParseEase("Bounce"));
}

TEST(EaseTest, ShapesAtTheMiddle) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  // InOutQuad is worked from both halves: 2 * 0.25² = 0.125 at 0.25, and 1 - 2 * 0.25² = 0.875 at
  // 0.75.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.at), c.expected, 1e-5f) << EaseName(c.ease);
  float peak = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) peak = std::max(peak, EvaluateEase(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);  // overshoots before settling
  // Input past the end is held at 1, so a late step cannot carry a linear tween beyond its end
  // value.
  EXPECT_EQ(EvaluateEase(Ease::Linear, 1.5f), 1.0f);
}

}  // namespace
