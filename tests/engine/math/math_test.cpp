/*
 * Pins down the engine's math conventions: rotation axes and order, angle wrapping, random ranges,
 * box transforms, and curve and gradient sampling. Expected values are worked out by hand or
 * composed from simpler calls. Whole rotations are compared by the size of their dot product,
 * because a quaternion and its negation describe the same turn. The random tests share static
 * generator state, so they seed it before drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/math/animation_curve.h"
#include "engine/math/bounds.h"
#include "engine/math/gradient.h"
#include "engine/math/math.h"

using namespace engine;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(Conventions, EulerAxesAreLeftHandedYUp) {
  struct Case {
    Vector3 euler, forwardOut, upOut;
  };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right turns forward to +X
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch down by +X
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll turns up to -X
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Quat q = Quaternion::Euler(c.euler);
    ExpectVec(q * Vec3::Forward, c.forwardOut);
    ExpectVec(q * Vec3::Up, c.upOut);
  }
}

TEST(Conventions, EulerOrderIsZThenXThenY) {
  Quat q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first: roll 50 about Z, then pitch 30 about X, then yaw 40 about Y.
  Quat manual = Quaternion::AngleAxis(40, Vec3::Up) * Quaternion::AngleAxis(30, Vec3::Right) *
                Quaternion::AngleAxis(50, Vec3::Forward);
  EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(Conventions, EulerAnglesRoundTripInto0To360) {
  const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 350, 0}, {80, 200, 10}, {0, -90, 0}};
  for (const Vector3& e : cases) {
    // Negative inputs come back as other angles, such as -90 as 270, so the rotations built from
    // both are compared.
    Vector3 back = Quaternion::EulerAngles(Quaternion::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    Quat a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
  }
  ExpectVec(Quaternion::EulerAngles(Quaternion::Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(Conventions, LookRotationMapsForwardAndKeepsUp) {
  Quat q = Quaternion::LookRotation({1, 0, 1});
  ExpectVec(q * Vec3::Forward, Vec3::Normalized({1, 0, 1}));
  ExpectVec(q * Vec3::Up, {0, 1, 0});
  Quat down = Quaternion::LookRotation({0, -1, 0});  // parallel to up: still a valid rotation
  ExpectVec(down * Vec3::Forward, {0, -1, 0});
  // A zero vector has no heading; w of 1 in a unit quaternion means no rotation.
  Quat zero = Quaternion::LookRotation({0, 0, 0});
  EXPECT_NEAR(zero.w, 1.0f, 1e-6f);
}

TEST(Mathf, AngleHelpers) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  // Equal ends would divide by 2 - 2; the result must be 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  // t is clamped to 1; unclamped, this would give 20.
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
}

TEST(RandomRanges, FloatRangeIncludesBothEndsIntRangeExcludesUpper) {
  Random::InitState(42);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[v];
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  // 3000 draws over three values average 1000 each with a deviation of about 26, so 800 leaves
  // wide room.
  for (int c : counts) EXPECT_GT(c, 800);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 6), 5);
  EXPECT_FLOAT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomRanges, SameSeedSameSequence) {
  Random::InitState(7);
  float a = Random::Value();
  Vector3 s = Random::OnUnitSphere();
  Random::InitState(7);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::OnUnitSphere(), s);
  EXPECT_NEAR(glm::length(s), 1.0f, 1e-5f);
}

TEST(Bounds, EncapsulateAndTransform) {
  // Centre and full size: the box spans -1 to 1, and the added point moves just its right side, to
  // 3.
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3(3, 0, 0));
  ExpectVec(b.Min(), {-1, -1, -1});
  ExpectVec(b.Max(), {3, 1, 1});
  // A quarter yaw lays the 2 m X extent along Z; the flat axes must stay flat.
  Bounds r = Bounds({0, 0, 0}, {2, 0, 0}).Transformed(TRS({0, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}));
  ExpectVec(r.Size(), {0, 0, 2});
}

TEST(Curves, CurveAndGradientEvaluate) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
  EXPECT_NEAR(line.Evaluate(1), 5, 1e-4f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(5), 10);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-4f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);

  // Alpha has its own keys, written as value then time: 1 at time 0 falling to 0 at time 1.
  Gradient g({{Color::Black(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(g.Evaluate(2.0f), Color(1, 1, 1, 0));
}

}  // namespace
