#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/progress/player_progress.h"
#include "game/screens/aiming_bar.h"

using namespace Corvane::Dueling::CanvasControllers;
using Corvane::Dueling::PlayerProgress;

namespace {

void ExpectPositions(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "marker " << i;
}

TEST(AimingBarLayout, VisibleMarkersStandEvenlyFromTopDownHiddenOnesAtZero) {
  ExpectPositions(AimingBar::MarkerPositions({false, false, false, false}, 0.4f, 0.9f), {0.9f, 0.7333f, 0.5667f, 0.4f});
  ExpectPositions(AimingBar::MarkerPositions({false, false, false}, 0.4f, 0.9f), {0.9f, 0.65f, 0.4f});
  ExpectPositions(AimingBar::MarkerPositions({false}, 0.4f, 0.9f), {0.9f});
  // Hidden targets take no spacing, wherever they sit in the list.
  ExpectPositions(AimingBar::MarkerPositions({false, true, false, true, false}, 0.4f, 0.9f), {0.9f, 0, 0.65f, 0, 0.4f});
  ExpectPositions(AimingBar::MarkerPositions({true}, 0.4f, 0.9f), {0.0f});
  EXPECT_TRUE(AimingBar::MarkerPositions({}, 0.4f, 0.9f).empty());
}

// The live colour's window is open like the shot's: a release exactly on its edge shows no zone's colour. The
// numbers are exact in binary (window 0.25 around 0.5), so the edge is the edge.
TEST(AimingBarLiveColour, AValueExactlyOnAWindowsEdgeShowsNoZone) {
  const std::vector<Corvane::Dueling::ShotAim::Zone> one{{0.5f, 50.0f, true, false}};
  struct Case {
    float value;
    int zone;
  } cases[] = {{0.75f, -1}, {0.25f, -1}, {std::nextafter(0.75f, 0.0f), 0}, {std::nextafter(0.25f, 1.0f), 0}};
  for (const Case& c : cases) EXPECT_EQ(AimingBar::NearestForColour(one, c.value, 1.0f).zone, c.zone) << "value " << c.value;
  EXPECT_FLOAT_EQ(AimingBar::NearestForColour(one, 0.5f, 1.0f).distanceToPerfect, 0.0f);
}

// The live colour looks only at the nearest zone by position: a wide window farther away does not count, although
// a release there is a hit on it.
TEST(AimingBarLiveColour, UsesTheNearestZoneOnly) {
  std::vector<Corvane::Dueling::ShotAim::Zone> zones{{0.9f, 4.0f, true, false}, {0.7f, 60.0f, true, false}};
  EXPECT_EQ(AimingBar::NearestForColour(zones, 0.83f, 1.0f).zone, -1);
  EXPECT_EQ(Corvane::Dueling::ShotAim::ChooseTarget(zones, 0.83f, 1.0f).zone, 1);
  EXPECT_NEAR(AimingBar::NearestForColour(zones, 0.91f, 1.0f).distanceToPerfect, 0.5f, 1e-4f);
  // A hidden target's zone shows no colour even at its centre; a place without a target is never the nearest.
  std::vector<Corvane::Dueling::ShotAim::Zone> hidden{{0.0f, 10.0f, true, true}};
  EXPECT_EQ(AimingBar::NearestForColour(hidden, 0.01f, 1.0f).zone, -1);
  std::vector<Corvane::Dueling::ShotAim::Zone> empty{{0.5f, 10.0f, false, false}, {0.8f, 10.0f, true, false}};
  EXPECT_EQ(AimingBar::NearestForColour(empty, 0.5f, 1.0f).zone, -1);
  EXPECT_EQ(AimingBar::NearestForColour(empty, 0.82f, 1.0f).zone, 1);
}

TEST(AimingBarFill, SpeedRisesFromMinimumToMaximumOverTheShotTime) {
  EXPECT_FLOAT_EQ(AimingBar::FillSpeed(9, 3, 11.0f, 10.0f, 1.0f), 3.0f);   // at the start
  EXPECT_FLOAT_EQ(AimingBar::FillSpeed(9, 3, 11.0f, 10.5f, 1.0f), 6.0f);   // halfway
  EXPECT_FLOAT_EQ(AimingBar::FillSpeed(9, 3, 11.0f, 11.0f, 1.0f), 9.0f);   // at the deadline
  // No deadline, or a shot time that is not positive: the minimum, never a NaN or an infinity.
  for (float deadline : {AimingBar::NO_DEADLINE, AimingBar::DEADLINE_NEXT_FRAME})
    EXPECT_FLOAT_EQ(AimingBar::FillSpeed(9, 3, deadline, 10.0f, 1.0f), 3.0f);
  for (float perShot : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_FLOAT_EQ(AimingBar::FillSpeed(9, 3, 11.0f, 10.0f, perShot), 3.0f);
}

TEST(AimingBarFill, OnlyUpwardMovementFillsWithinZeroAndOne) {
  // With the defaults (speed 5, normalisation 5) a drag along the bar as drawn (720 px tall at 720x1280) fills
  // it once: the fill stays level with the finger, and the top marker (0.9) is 648 px up, within the bar.
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.0f, 720.0f, 720.0f, 5.0f, 5.0f), 1.0f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.0f, 648.0f, 720.0f, 5.0f, 5.0f), 0.9f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.0f, 180.0f, 720.0f, 5.0f, 5.0f), 0.25f);
  // A faster fill speed reaches the same fill in a shorter drag.
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.0f, 90.0f, 720.0f, 10.0f, 5.0f), 0.25f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.5f, -300.0f, 720.0f, 5.0f, 5.0f), 0.5f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.9f, 1000.0f, 720.0f, 5.0f, 5.0f), 1.0f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.3f, 100.0f, 0.0f, 5.0f, 5.0f), 0.3f);
  EXPECT_FLOAT_EQ(AimingBar::AdvanceFill(0.3f, 100.0f, 720.0f, 5.0f, 0.0f), 0.3f);
}

TEST(AimingBarCylinder, TurnsOneChamberBackPerBulletSpent) {
  EXPECT_FLOAT_EQ(AimingBar::CylinderAngle(6, 6), 0.0f);
  EXPECT_FLOAT_EQ(AimingBar::CylinderAngle(6, 5), -60.0f);
  EXPECT_FLOAT_EQ(AimingBar::CylinderAngle(6, 0), -360.0f);
  EXPECT_FLOAT_EQ(AimingBar::CylinderAngle(0, 0), 0.0f);
}

TEST(UpgradePrices, FollowTheTableAndStayFiniteForBadLevels) {
  const int table[] = {20, 22, 24, 26, 29, 32, 35, 38, 41, 44, 47, 50, 53, 57, 60, 63};
  for (int level = 0; level < 16; ++level)
    EXPECT_EQ(AimingBar::UpgradePrice(level, PlayerProgress::DAMAGE_UPGRADE_BASE_PRICE,
                                      PlayerProgress::DAMAGE_UPGRADE_COST_INCREMENT),
              table[level])
        << "level " << level;
  EXPECT_EQ(AimingBar::UpgradePrice(-3, 20, 2), 20);
  EXPECT_EQ(AimingBar::UpgradePrice(std::numeric_limits<int>::max(), 20, 2), std::numeric_limits<int>::max());
}

TEST(ReputationFill, IsTheShareWithinZeroAndOneAndFullWithoutARequirement) {
  EXPECT_FLOAT_EQ(AimingBar::ReputationFill(30, 40), 0.75f);
  EXPECT_FLOAT_EQ(AimingBar::ReputationFill(50, 40), 1.0f);
  EXPECT_FLOAT_EQ(AimingBar::ReputationFill(-5, 40), 0.0f);
  EXPECT_FLOAT_EQ(AimingBar::ReputationFill(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(AimingBar::ReputationFill(10, -1), 1.0f);
}

constexpr int RANDOM = 0, ALWAYS = 1, NEVER = 2;

TEST(AimingBarPick, ObligatoryFirstThenRandomNeverTheNeverShownOnes) {
  engine::Random::InitState(5);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> picked = AimingBar::PickTargets({RANDOM, NEVER, ALWAYS, RANDOM, RANDOM}, std::vector<bool>(5), 3);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[0], 2);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    for (int i : picked) EXPECT_NE(i, 1);
  }
}

TEST(AimingBarPick, TooManyObligatoryOrTooFewRandomTargetsAreLogged) {
  engine::LogCapture log;
  std::vector<int> picked = AimingBar::PickTargets({ALWAYS, ALWAYS, ALWAYS, ALWAYS, ALWAYS}, std::vector<bool>(5), 3);
  EXPECT_EQ(picked, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(log.Count("There are more obligatory targets than the number of targets to show the user. Ignoring the "
                      "latter ones"),
            2);
  log.Clear();
  picked = AimingBar::PickTargets({RANDOM, NEVER, NEVER, NEVER}, std::vector<bool>(4), 3);
  EXPECT_EQ(picked, std::vector<int>{0});
  // The count is the smaller of the request and the number of candidates given.
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"Need 2 more ShotTargets with 'Random' or 'AlwaysShow' "
                                                     "visibility type on the enemy to show 3 targets on te UI."});
  log.Clear();
  EXPECT_TRUE(AimingBar::PickTargets({}, {}, 4).empty());
  EXPECT_TRUE(log.Messages().empty());
}

// Hidden obligatory targets do not use up the count; hidden random ones come on about half the time, on top.
TEST(AimingBarPick, HiddenTargetsComeOnTopOfTheCount) {
  engine::Random::InitState(11);
  std::vector<bool> hidden{true, false, false, true};
  int hiddenRandomShown = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<int> picked = AimingBar::PickTargets({ALWAYS, RANDOM, RANDOM, RANDOM}, hidden, 2);
    ASSERT_GE(picked.size(), 3u);
    EXPECT_EQ(picked[0], 0);
    if (picked.size() == 4) {
      EXPECT_EQ(picked[3], 3);
      ++hiddenRandomShown;
    }
  }
  EXPECT_GT(hiddenRandomShown, 60);
  EXPECT_LT(hiddenRandomShown, 140);
}

}  // namespace
