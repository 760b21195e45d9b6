// Which zone a release picks: one table of zone layouts, release values and window factors against the zone
// picked and how far from perfect the release was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/duel/shot_aim.h"

using namespace Corvane::Dueling;

namespace {

constexpr float ANY = -1.0f;  // the distance is not checked: only which zone

struct Case {
  const char* what;
  std::vector<ShotAim::Zone> zones;
  float value;
  float factor;
  int zone;
  float distanceToPerfect = ANY;
};

// One zone at 0.9 with a window of 10 % of the bar (0.05 each way at factor 1).
const std::vector<ShotAim::Zone> HEAD{{0.9f, 10.0f, true, false}};
// A window of 50 % around 0.5: 0.25 each way, exact in binary, so the edge is the edge.
const std::vector<ShotAim::Zone> WIDE{{0.5f, 50.0f, true, false}};

TEST(ShotAimChoice, PicksTheNearestZoneWhoseOpenWindowHoldsTheRelease) {
  const Case cases[] = {
      {"dead centre", HEAD, 0.9f, 1.0f, 0, 0.0f},
      {"halfway to the edge", HEAD, 0.925f, 1.0f, 0, 0.5f},
      {"just inside below", HEAD, 0.8501f, 1.0f, 0},
      {"just outside above", HEAD, 0.951f, 1.0f, -1, 1.0f},
      {"just outside below", HEAD, 0.849f, 1.0f, -1, 1.0f},
      {"far away", HEAD, 0.5f, 1.0f, -1, 1.0f},
      // The window is open at both edges: a release exactly on one misses, one float inside hits.
      {"on the upper edge", WIDE, 0.75f, 1.0f, -1, 1.0f},
      {"on the lower edge", WIDE, 0.25f, 1.0f, -1, 1.0f},
      {"one float inside the upper edge", WIDE, std::nextafter(0.75f, 0.0f), 1.0f, 0},
      {"one float inside the lower edge", WIDE, std::nextafter(0.25f, 1.0f), 1.0f, 0},
      // Accuracy upgrades widen every window by 1 % a level; the level's multiplier scales it.
      {"accuracy 10 reaches 0.954", HEAD, 0.954f, ShotAim::WindowFactor(10, 1.0f), 0},
      {"accuracy 10 stops short of 0.956", HEAD, 0.956f, ShotAim::WindowFactor(10, 1.0f), -1},
      {"accuracy 10 reaches 0.846", HEAD, 0.846f, ShotAim::WindowFactor(10, 1.0f), 0},
      {"a stored level below 0 reads as 0", HEAD, 0.951f, ShotAim::WindowFactor(-5, 1.0f), -1},
      {"a level multiplier of 2 doubles the window", HEAD, 0.99f, ShotAim::WindowFactor(0, 2.0f), 0, 0.9f},
      // Two overlapping windows: the nearer zone, and at equal distance the earlier (higher) one.
      {"equal distance keeps the earlier zone", {{0.6f, 40.0f, true, false}, {0.5f, 40.0f, true, false}}, 0.55f, 1.0f, 0},
      {"the nearer zone wins", {{0.6f, 40.0f, true, false}, {0.5f, 40.0f, true, false}}, 0.54f, 1.0f, 1},
      {"a farther zone with a wider window", {{0.9f, 4.0f, true, false}, {0.7f, 60.0f, true, false}}, 0.83f, 1.0f, 1},
      // A hidden target stands at 0 and is hit around it; a place without a target is never picked.
      {"a hidden target is hit around 0", {{0.0f, 10.0f, true, true}, {0.03f, 10.0f, false, false}}, 0.02f, 1.0f, 0},
      {"a place without a target", {{0.5f, 50.0f, false, false}}, 0.5f, 1.0f, -1, 1.0f},
      {"no zones at all", {}, 0.5f, 1.0f, -1, 1.0f},
  };
  for (const Case& c : cases) {
    const ShotAim::Choice choice = ShotAim::ChooseTarget(c.zones, c.value, c.factor);
    EXPECT_EQ(choice.zone, c.zone) << c.what;
    if (c.distanceToPerfect != ANY) EXPECT_NEAR(choice.distanceToPerfect, c.distanceToPerfect, 1e-4f) << c.what;
    if (choice.zone >= 0) EXPECT_LT(choice.distanceToPerfect, 1.0f) << c.what << ": a hit is inside its window";
  }
}

TEST(ShotAimWindow, IsHalfTheProximityTimesTheFactor) {
  EXPECT_FLOAT_EQ(ShotAim::HitWindow(50.0f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(ShotAim::HitWindow(10.0f, 1.1f), 0.055f);
  EXPECT_FLOAT_EQ(ShotAim::WindowFactor(0, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(ShotAim::WindowFactor(10, 1.5f), 1.65f);
  EXPECT_FLOAT_EQ(ShotAim::WindowFactor(-3, 1.5f), 1.5f);
}

}  // namespace
