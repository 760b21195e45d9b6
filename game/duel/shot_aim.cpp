/*
 * Turns a release on the aiming bar into the index of a zone, scaling every window by one shared
 * factor.
 */
#include "game/duel/shot_aim.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::Dueling::ShotAim {

// A proximity of 20 at factor 1.1 gives 0.11 on each side of the zone.
float HitWindow(float shotBarProximity, float factor) { return factor * shotBarProximity * 0.5f / 100.0f; }

float WindowFactor(int accuracyUpgradeLevel, float levelAccuracyMultiplier) {
  return (1.0f + 0.01f * static_cast<float>(std::max(accuracyUpgradeLevel, 0))) * levelAccuracyMultiplier;
}

Choice ChooseTarget(const std::vector<Zone>& zones, float value, float factor) {
  Choice best;
  float bestDistance = FLT_MAX;
  for (size_t i = 0; i < zones.size(); ++i) {
    const Zone& z = zones[i];
    if (!z.hasTarget) continue;
    const float distance = std::fabs(value - z.position);
    const float window = HitWindow(z.shotBarProximity, factor);
    // A distance is never negative, so passing this test proves the window is above 0 and the
    // division below cannot be by zero.
    if (distance < window && distance < bestDistance) {
      bestDistance = distance;
      best = {static_cast<int>(i), distance / window};
    }
  }
  return best;
}

}  // namespace Corvane::Dueling::ShotAim
