#pragma once
// Which hit zone a release on the aiming bar picks. A release is a bar value (0 at the bottom, 1 at the top);
// every zone on the bar stands at a position with a window around it, as wide as its definition's
// ShotBarProximity (percent of the bar) times the window factor. The release picks the zone it is nearest to
// among those whose window holds it, or none: a miss. Pure arithmetic, so the decision that makes a shot a hit
// can be read and tested apart from the screen that draws the bar.
#include <vector>

namespace Corvane::Dueling::ShotAim {

// Half-width of a zone's window in bar units: factor x proximity (percent of the bar) / 2 / 100.
float HitWindow(float shotBarProximity, float factor);
// The factor of every window: (1 + 0.01 x accuracy upgrade level) x the level's accuracy multiplier. A stored
// level below 0 counts as 0.
float WindowFactor(int accuracyUpgradeLevel, float levelAccuracyMultiplier);

// One place on the bar that a release can pick.
struct Zone {
  float position = 0.0f;          // on the bar, 0..1
  float shotBarProximity = 0.0f;  // of the target's definition
  bool hasTarget = false;         // a place without a target is never picked
  bool hidden = false;            // the target is hidden on the bar (it can still be hit around its position)
};

struct Choice {
  int zone = -1;                   // index of the picked zone, -1 for a miss
  float distanceToPerfect = 1.0f;  // 0 at the zone's centre, approaching 1 at its window's edge; 1 for a miss
};

// The zone whose window holds `value` most closely. A window is open: a release exactly on its edge misses.
// Strictly closer wins, so of two zones at the same distance the earlier one is picked.
Choice ChooseTarget(const std::vector<Zone>& zones, float value, float factor);

}  // namespace Corvane::Dueling::ShotAim
