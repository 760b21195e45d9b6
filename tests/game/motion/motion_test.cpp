/*
 * Steps a world by fixed frame times and compares the positions, rotations and fields of three
 * motion components with values worked out by hand. Each test places a mover, sets its fields,
 * calls Ready and only then steps, because Place leaves a batch open that Ready closes. Clock and
 * random generator are static state shared between tests, so the fixture resets the first, and
 * tests that need repeatable drift seed the second. Swings are judged by the range of positions
 * seen after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/motion/player.h"
#include "game/motion/sinusoid_translation.h"
#include "game/motion/time_driven_rotater.h"
#include "game/motion/wiggle.h"

namespace {

using engine::Vector3;

class MotionTest : public ::testing::Test {
 protected:
  MotionTest() { engine::Time::Reset(); }

  // Opens a batch before adding the component and leaves it open, so the caller can assign fields
  // before the component gets going. Each call needs one matching Ready before the first Step.
  template <class T>
  T* Place(const Vector3& position, const engine::Quat& rotation = engine::Quaternion::Identity()) {
    auto* go = world.CreateGameObject("Mover");
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    world.BeginBatch();
    T* component = go->AddComponent<T>();
    return component;
  }
  void Ready() { world.EndBatch(); }

  engine::World world;
};

// Starts inside out, with min at the largest float and max at the lowest, so the first Add sets
// both. The bounds are kept per axis, so a corner of the range need not be a position the object
// visited.
struct SwingRange {
  Vector3 min{std::numeric_limits<float>::max()};
  Vector3 max{std::numeric_limits<float>::lowest()};
  void Add(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// Samples after each step, so the starting position itself is not in the range. Rounding the frame
// count keeps a product such as 6 s * 60 fps at 360 even if the float result falls slightly short.
SwingRange RunSinusoid(engine::World& world, engine::Transform& t, float fps, float seconds) {
  SwingRange range;
  const int frames = static_cast<int>(std::lround(seconds * fps));
  for (int i = 0; i < frames; ++i) {
    world.Step(1.0f / fps);
    range.Add(t.position());
  }
  return range;
}

// The width depends on the frame rate because the displacement is added once per frame while the
// phase advances by 3 per second. At 60 fps the phase moves 0.05 per frame, giving a half width of
// 0.01 / 0.05 = 0.2; at 30 fps it moves 0.1, giving 0.1. Scaling the displacement by frame time
// would break these numbers.
TEST_F(MotionTest, SinusoidSwingsAboutTwoTenthsAtSixtyFramesAndHalfThatAtThirty) {
  struct Case {
    float fps;
    float halfWidth;
  };
  for (Case c : {Case{60.0f, 0.2f}, Case{30.0f, 0.1f}}) {
    engine::Time::Reset();
    auto* s = Place<SinusoidTranslation>({1, 2, 3});
    s->Displacement = {0, 0, 0.01f};
    Ready();
    // Six seconds cover almost three periods of about 2.09 s, so both ends of the swing are
    // reached.
    SwingRange r = RunSinusoid(world, s->transform(), c.fps, 6.0f);
    EXPECT_NEAR(r.max.z - r.min.z, 2.0f * c.halfWidth, c.halfWidth * 0.02f) << c.fps << " fps";
    // Centred on the start, give or take half of one frame's step.
    EXPECT_NEAR((r.max.z + r.min.z) * 0.5f, 3.0f, 0.006f) << c.fps << " fps";
    EXPECT_FLOAT_EQ(r.min.x, 1.0f);
    EXPECT_FLOAT_EQ(r.max.x, 1.0f);
    EXPECT_FLOAT_EQ(r.min.y, 2.0f);
    EXPECT_FLOAT_EQ(r.max.y, 2.0f);
    // Both cases share one world, so the mover is removed before the next one is placed.
    world.DestroyImmediate(&s->gameObject());
  }
}

TEST_F(MotionTest, SinusoidStartsInTheMiddleOfItsSwingWithAPeriodOfTwoPiOverThree) {
  auto* s = Place<SinusoidTranslation>({0, 0, 0});
  s->Displacement = {0, 0, 0.01f};
  Ready();
  world.Step(1 / 60.f);
  // The phase starts at pi/2 and one frame adds 3/60 = 0.05, giving about 1.6208. The sine is then
  // still close to 1, which is why the first step is nearly the full 0.01.
  EXPECT_FLOAT_EQ(s->TimePassed, 1.5707964f + 3.0f / 60.0f);
  // First step is close to the full per-frame displacement: the object is moving fastest, at mid-swing.
  EXPECT_NEAR(s->transform().position().z, 0.01f, 1e-4f);
  // 2 * pi / 3 * 60 is about 125.7 and rounds to 126 frames. One has already been stepped, so the
  // loop starts at 1.
  const int periodFrames = static_cast<int>(std::lround(2.0 * M_PI / 3.0 * 60.0));
  for (int i = 1; i < periodFrames; ++i) world.Step(1 / 60.f);
  EXPECT_NEAR(s->transform().position().z, 0.0f, 0.01f);  // back where it started after one period
}

TEST_F(MotionTest, SinusoidDisplacementIsTakenInTheObjectsAxesAtStart) {
  auto* s = Place<SinusoidTranslation>({0, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  s->Displacement = {0, 0, 0.01f};
  Ready();
  world.Step(1 / 60.f);
  // A yaw of 90 degrees turns local +Z into world +X. The component writes the turned vector back
  // into its own field, so after the start Displacement no longer holds the value that was
  // assigned.
  EXPECT_NEAR(s->Displacement.x, 0.01f, 1e-6f);
  EXPECT_NEAR(s->Displacement.z, 0.0f, 1e-6f);
  // Turning the object later does not change the swing's direction.
  s->transform().SetRotation(engine::Quaternion::Identity());
  SwingRange r = RunSinusoid(world, s->transform(), 60, 3);
  EXPECT_NEAR(r.max.x, 0.2f, 0.01f);
  EXPECT_NEAR(r.max.z, 0.0f, 1e-5f);
}

// The starting yaw makes the object's forward differ from world Z, so a spin about the world axis
// would move forward and be caught. 90 degrees per second over 60 frames of 1/60 s makes the
// quarter turn.
TEST_F(MotionTest, RotaterSpinsAboutTheObjectsOwnForwardAxis) {
  auto* r = Place<TimeDrivenRotater>({0, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  r->RotationSpeed = 90.0f;
  Ready();
  const Vector3 forward = r->transform().forward();
  for (int i = 0; i < 60; ++i) world.Step(1 / 60.f);
  // A quarter turn about forward: forward stays, up turns into the object's former left (+Z roll).
  EXPECT_NEAR(glm::distance(r->transform().forward(), forward), 0.0f, 1e-4f);
  const float rolled = engine::Vec3::Angle(r->transform().up(), engine::Vec3::Up);
  EXPECT_NEAR(rolled, 90.0f, 0.05f);
}

// The speed field acts as the seconds per cycle, so 600 frames, or ten seconds, give about twenty
// targets. With the start at x = 5 and a distance of 1, x must stay within 4 to 6.
TEST_F(MotionTest, WiggleWithDistanceOnXMovesOnlyAlongXAndNeverFartherThanOne) {
  engine::Random::InitState(1234);
  auto* w = Place<Wiggle>({5, 1, -2});
  w->distance = {1, 0, 0};
  w->speed = 0.5f;
  Ready();
  SwingRange r;
  for (int i = 0; i < 600; ++i) {
    world.Step(1 / 60.f);
    r.Add(w->transform().position());
  }
  EXPECT_GE(r.min.x, 4.0f);
  EXPECT_LE(r.max.x, 6.0f);
  EXPECT_GT(r.max.x - r.min.x, 0.5f);  // it did wander
  EXPECT_FLOAT_EQ(r.min.y, 1.0f);
  EXPECT_FLOAT_EQ(r.max.y, 1.0f);
  EXPECT_FLOAT_EQ(r.min.z, -2.0f);
  EXPECT_FLOAT_EQ(r.max.z, -2.0f);
}

TEST_F(MotionTest, WiggleGoesOutToItsTargetAndBackOncePerCycle) {
  engine::Random::InitState(7);
  auto* w = Place<Wiggle>({0, 0, 0});
  w->distance = {2, 3, 4};
  w->speed = 1.0f;
  Ready();
  // The target is chosen during this first step, so toPos can only be read after it. Steps of 0.25
  // are exact in binary, so the fifth lands on t = 1 precisely and still belongs to the first
  // cycle. Starting at the origin lets the target serve directly as the expected position.
  world.Step(0.25f);
  const Vector3 target = w->toPos;
  EXPECT_LE(std::abs(target.x), 2.0f);
  EXPECT_LE(std::abs(target.y), 3.0f);
  EXPECT_LE(std::abs(target.z), 4.0f);
  // Started this frame: t = 0 leaves it at the start.
  EXPECT_NEAR(glm::distance(w->transform().position(), Vector3(0)), 0.0f, 1e-6f);
  world.Step(0.25f);  // t = 0.25: halfway out
  EXPECT_NEAR(glm::distance(w->transform().position(), target * 0.5f), 0.0f, 1e-4f);
  world.Step(0.25f);  // t = 0.5: on the way back, at the target
  EXPECT_NEAR(glm::distance(w->transform().position(), target), 0.0f, 1e-4f);
  world.Step(0.25f);  // t = 0.75: halfway back
  EXPECT_NEAR(glm::distance(w->transform().position(), target * 0.5f), 0.0f, 1e-4f);
  world.Step(0.25f);  // t = 1: home
  EXPECT_NEAR(glm::distance(w->transform().position(), Vector3(0)), 0.0f, 1e-4f);
  world.Step(0.25f);  // t > 1: a new target, the position stays for this frame
  EXPECT_NE(w->toPos, target);
  EXPECT_NEAR(glm::distance(w->transform().position(), Vector3(0)), 0.0f, 1e-4f);
}

// Scenery drifting on the street leaves the game's generator alone (a seeded duel plays the same with it), and
// the same seed gives the same drift.
TEST_F(MotionTest, WiggleDrawsNothingFromTheGamesGeneratorAndRepeatsWithTheSeed) {
  // Runs a fresh mover for two seconds from the given seed and returns the targets it picked. The
  // world and clock carry on between runs, so only the seed may decide the sequence.
  auto targets = [&](uint32_t seed, std::vector<uint32_t>* gameDraws) {
    engine::Random::InitState(seed);
    auto* w = Place<Wiggle>({2, 0, 3});
    w->distance = {1, 0, 1};
    w->speed = 0.2f;
    Ready();
    std::vector<Vector3> seen;
    for (int i = 0; i < 120; ++i) {
      world.Step(1 / 60.f);
      // A target is noted only when it changes; the empty check comes first because back() needs
      // an element.
      if (seen.empty() || seen.back() != w->toPos) seen.push_back(w->toPos);
    }
    // Drawn after the run on purpose: a single draw by the mover would have shifted these four
    // numbers away from the untouched sequence.
    if (gameDraws)
      for (int i = 0; i < 4; ++i) gameDraws->push_back(engine::Random::NextU32());
    world.DestroyImmediate(&w->gameObject());
    return seen;
  };
  std::vector<uint32_t> withWiggle, untouched;
  const auto first = targets(99, &withWiggle);
  engine::Random::InitState(99);
  for (int i = 0; i < 4; ++i) untouched.push_back(engine::Random::NextU32());
  EXPECT_EQ(withWiggle, untouched);
  EXPECT_GT(first.size(), 5u);  // it picked several targets
  EXPECT_EQ(targets(99, nullptr), first);
  EXPECT_NE(targets(100, nullptr), first);
}

TEST_F(MotionTest, WiggleWithoutACycleLengthStaysAtItsStartInsteadOfBreaking) {
  auto* w = Place<Wiggle>({1, 1, 1});
  w->distance = {1, 1, 1};
  // A cycle length of zero would make a division by it yield NaN or infinity, which would then
  // stick in the transform.
  w->speed = 0.0f;
  Ready();
  for (int i = 0; i < 10; ++i) world.Step(1 / 60.f);
  const Vector3 p = w->transform().position();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_EQ(p, Vector3(1, 1, 1));
}

}  // namespace
