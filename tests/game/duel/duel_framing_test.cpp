#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/duel/duel_framing.h"

using Corvane::Dueling::DuelFramingInput;
using Corvane::Dueling::DuelFramingSolver;

namespace {

DuelFramingInput Input(float gangHeight, float playerHeight, float distance, float gangShare = 0.25f,
                       float playerShare = 0.6f) {
  DuelFramingInput in;
  in.GangHeight = gangHeight;
  in.PlayerHeight = playerHeight;
  in.Distance = distance;
  in.GangScreenShare = gangShare;
  in.PlayerScreenShare = playerShare;
  return in;
}

// The answer puts the camera where the gang fills its share at the angle found and the player, between the
// camera and the gang, fills its own: the camera stands |Distance| behind the gang and that less the duel
// distance behind the player.
TEST(DuelFraming, TheAngleFoundFramesGangAndPlayerTogether) {
  struct Case {
    const char* what;
    DuelFramingInput in;
  };
  DuelFramingInput coefficient = Input(2.1f, 1.8f, 10);
  coefficient.FovCoefficient = 1.2f;
  DuelFramingInput factors = Input(2.1f, 1.8f, 10);
  factors.GangHeightFactor = 1.3f;
  factors.PlayerHeightFactor = 0.8f;
  const Case cases[] = {
      {"a gang of gunslingers", Input(2.1f, 1.8f, 10)},
      {"a tall gang near by", Input(6, 1.8f, 8, 0.5f, 0.5f)},
      {"equal shares, slightly taller gang", Input(2.1f, 1.8f, 10, 0.5f, 0.5f)},
      {"far away", Input(2.5f, 1.8f, 40)},
      {"a field-of-view coefficient", coefficient},
      {"framing factors", factors},
  };
  for (const Case& c : cases) {
    auto f = DuelFramingSolver::Solve(c.in);
    ASSERT_TRUE(f) << c.what;
    const float a = f->FieldOfView / c.in.FovCoefficient;
    const float t = std::tan(a * 0.5f * 0.017453292f);
    const float yg = c.in.GangHeight * 0.5f / (c.in.GangScreenShare * c.in.GangHeightFactor);
    const float yp = c.in.PlayerHeight / c.in.FovCoefficient * 0.5f / (c.in.PlayerScreenShare * c.in.PlayerHeightFactor);
    const float gd = -f->Distance;
    EXPECT_GT(f->FieldOfView, 0) << c.what;
    EXPECT_LT(f->FieldOfView, 180) << c.what;
    EXPECT_NEAR(gd, yg / t, gd * 1e-4f) << c.what;
    EXPECT_NEAR(gd - yp / t, c.in.Distance, 0.001f + gd * 1e-5f) << c.what;
  }
}

// A gang framing factor of 2 makes the gang fill twice its share of the screen height. The player must still
// stand the duel distance in front, so the view narrows and the camera backs off rather than coming closer.
TEST(DuelFraming, AGangFactorOfTwoFillsTwiceTheShareWithANarrowerView) {
  DuelFramingInput twice = Input(2.1f, 1.8f, 10);
  twice.GangHeightFactor = 2;
  auto normal = DuelFramingSolver::Solve(Input(2.1f, 1.8f, 10));
  auto doubled = DuelFramingSolver::Solve(twice);
  ASSERT_TRUE(normal && doubled);
  auto gangShare = [](const Corvane::Dueling::DuelFraming& f) {
    const float visibleHeight = 2.0f * -f.Distance * std::tan(f.FieldOfView * 0.5f * 0.017453292f);
    return 2.1f / visibleHeight;
  };
  EXPECT_NEAR(gangShare(*normal), 0.25f, 1e-3f);
  EXPECT_NEAR(gangShare(*doubled), 0.5f, 1e-3f);
  EXPECT_LT(doubled->FieldOfView, normal->FieldOfView);
  EXPECT_LT(doubled->Distance, normal->Distance);
}

// No angle puts the player in front of the camera when the gang is not taller on screen than the player; read
// literally the search ends with a field of view of 0 and an infinite distance. Unusable inputs give no
// framing either, never a value that is not finite.
TEST(DuelFraming, NoFramingWithoutASolutionOrWithUnusableInputs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    DuelFramingInput in;
  };
  DuelFramingInput zeroCoefficient = Input(2.1f, 1.8f, 10);
  zeroCoefficient.FovCoefficient = 0;
  DuelFramingInput zeroFactor = Input(2.1f, 1.8f, 10);
  zeroFactor.PlayerHeightFactor = 0;
  const Case cases[] = {
      {"a row of bottles", Input(0.4f, 1.8f, 10)},
      {"the same height on screen", Input(1.8f, 1.8f, 10, 0.5f, 0.5f)},
      {"a gang of no height", Input(0, 1.8f, 10)},
      {"a player of no height", Input(2.1f, 0, 10)},
      {"gang and player in one place", Input(2.1f, 1.8f, 0)},
      {"a distance that is not a number", Input(2.1f, 1.8f, nan)},
      {"an infinite gang", Input(inf, 1.8f, 10)},
      {"no screen share", Input(2.1f, 1.8f, 10, 0, 0.6f)},
      {"a zero coefficient", zeroCoefficient},
      {"a zero framing factor", zeroFactor},
  };
  for (const Case& c : cases) EXPECT_FALSE(DuelFramingSolver::Solve(c.in)) << c.what;
}

}  // namespace

namespace {

Corvane::Dueling::DuelSideClearanceInput Side(float aspect, float share, float halfWidth) {
  Corvane::Dueling::DuelSideClearanceInput in;
  in.Aspect = aspect;
  in.ClearRightShare = share;
  in.GangHalfWidth = halfWidth;
  in.GangDistance = 10.0f;
  in.FieldOfView = 90.0f;  // half the visible height at the gang's depth is then 10
  return in;
}

}  // namespace

// Seen from the camera, the gang's sides land at (shifted centre +- half width) / half visible width; both must
// stay inside -1 .. 1 - 2 * share, the right one touching it only where the gang had to be framed smaller.
TEST(DuelFraming, TheGangStaysLeftOfTheControlsStrip) {
  struct Case {
    const char* what;
    Corvane::Dueling::DuelSideClearanceInput in;
    bool shrinks;
  };
  const Case cases[] = {
      {"portrait, a narrow gang fits as framed", Side(0.5625f, 0.36f, 2.0f), false},
      {"portrait, a wide gang is framed smaller", Side(0.5625f, 0.36f, 5.0f), true},
      {"a slim phone, the same gang is framed smaller still", Side(0.462f, 0.36f, 5.0f), true},
      {"landscape, a narrow strip", Side(1.7778f, 0.11f, 5.0f), false},
  };
  for (const Case& c : cases) {
    auto out = DuelFramingSolver::ClearOfRightStrip(c.in);
    const float halfVisible = 10.0f * c.in.Aspect;
    EXPECT_NEAR(out.Shift, c.in.ClearRightShare * halfVisible, 1e-4f) << c.what;
    EXPECT_EQ(out.ShareFactor < 1.0f, c.shrinks) << c.what;
    // Framed smaller by the factor, the gang's half width on screen shrinks by it at the same depth.
    const float half = c.in.GangHalfWidth * out.ShareFactor / halfVisible;
    const float centre = -out.Shift / halfVisible;
    EXPECT_GE(centre - half, -1.0f - 1e-4f) << c.what;
    EXPECT_LE(centre + half, 1.0f - 2.0f * c.in.ClearRightShare + 1e-4f) << c.what;
  }
}

TEST(DuelFraming, NoSideClearanceFromUnusableInputs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Corvane::Dueling::DuelSideClearanceInput in;
  };
  Case cases[] = {{"no strip", Side(0.5625f, 0.0f, 2.0f)},     {"a strip over the whole width", Side(0.5625f, 1.0f, 2.0f)},
                  {"no aspect", Side(0.0f, 0.36f, 2.0f)},      {"a NaN half width", Side(0.5625f, 0.36f, nan)},
                  {"a negative half width", Side(0.5625f, 0.36f, -1.0f)}, {"a NaN share", Side(0.5625f, nan, 2.0f)}};
  cases[2].in.Aspect = 0.0f;
  for (const Case& c : cases) {
    auto out = DuelFramingSolver::ClearOfRightStrip(c.in);
    EXPECT_EQ(out.Shift, 0.0f) << c.what;
    EXPECT_EQ(out.ShareFactor, 1.0f) << c.what;
  }
  auto noDistance = Side(0.5625f, 0.36f, 2.0f);
  noDistance.GangDistance = 0.0f;
  EXPECT_EQ(DuelFramingSolver::ClearOfRightStrip(noDistance).Shift, 0.0f);
}
