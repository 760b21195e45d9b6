/*
 * Calculations for an aiming bar and the displays around it: marker places, the speed and progress
 * of the fill, the zone nearest to the fill, the choice of targets, the cylinder's angle and
 * chambers, an upgrade price and the reputation fill. The functions are independent of each other
 * and keep no state between calls; the caller passes in the current values and stores the results.
 * Only PickTargets draws random numbers and writes log messages.
 */
#include "game/screens/aiming_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/math.h"

namespace Corvane::Dueling::CanvasControllers::AimingBar {

namespace {
constexpr int RANDOM = 0, ALWAYS_SHOW = 1;
}

// Returns one entry per input, so indexes still match the targets. Visible markers run from
// maxPosition down to minPosition in equal steps: three of them between 0.2 and 1.0 are 0.4 apart
// and land at 1.0, 0.6 and 0.2. A single one sits at maxPosition, and hidden ones get 0 without
// using up a step.
std::vector<float> MarkerPositions(const std::vector<bool>& hidden, float minPosition, float maxPosition) {
  const int visible = static_cast<int>(std::count(hidden.begin(), hidden.end(), false));
  const float spacing = visible >= 2 ? (maxPosition - minPosition) / static_cast<float>(visible - 1) : 0.0f;
  std::vector<float> out;
  int placed = 0;
  for (bool h : hidden) {
    if (h) {
      out.push_back(0.0f);
    } else {
      out.push_back(std::max(0.0f, maxPosition - spacing * static_cast<float>(placed)));
      ++placed;
    }
  }
  return out;
}

float FillSpeed(float maxSpeed, float minSpeed, float deadline, float now, float timePerShot) {
  // The negated comparison also catches a NaN timePerShot, which a plain <= 0 test would let
  // through to the division.
  if (deadline == NO_DEADLINE || deadline == DEADLINE_NEXT_FRAME || !(timePerShot > 0.0f)) return minSpeed;
  // Linear in the time left: a whole timePerShot left gives minSpeed, none left gives maxSpeed.
  // With speeds 3 and 1 and 0.5 of 2 seconds left, the result is 3 - 2 * 0.5 / 2 = 2.5.
  const float speed = maxSpeed - (maxSpeed - minSpeed) * (deadline - now) / timePerShot;
  return std::isfinite(speed) ? speed : minSpeed;
}

float AdvanceFill(float fill, float dy, float travel, float speed, float normalization) {
  if (!(travel > 0.0f) || !(normalization > 0.0f)) return fill;
  // A negative dy counts as no movement, so dragging back does not lower the fill. A dy of 50 over
  // a travel of 200 at speed 2 and normalization 1 adds 0.5.
  const float next = fill + std::max(dy, 0.0f) / travel * speed / normalization;
  return std::isfinite(next) ? std::clamp(next, 0.0f, 1.0f) : fill;
}

Dueling::ShotAim::Choice NearestForColour(const std::vector<Dueling::ShotAim::Zone>& zones, float value, float factor) {
  int nearest = -1;
  float nearestDistance = FLT_MAX;
  for (size_t i = 0; i < zones.size(); ++i) {
    if (!zones[i].hasTarget) continue;
    const float distance = std::fabs(value - zones[i].position);
    // The strict comparison keeps the earlier zone when two are equally near.
    if (distance < nearestDistance) nearestDistance = distance, nearest = static_cast<int>(i);
  }
  // Hidden zones take part in the search above, so a hidden zone that is nearest gives no choice
  // even if a visible one is close behind it.
  if (nearest < 0 || zones[nearest].hidden) return {};
  const float window = Dueling::ShotAim::HitWindow(zones[nearest].shotBarProximity, factor);
  // The distance must be strictly inside the window, which also rules out a zero window before the
  // division below. The quotient is 0 at the zone's centre and approaches 1 at its edge.
  if (!(nearestDistance < window)) return {};
  return {nearest, nearestDistance / window};
}

std::vector<int> PickTargets(const std::vector<int>& visibility, const std::vector<bool>& hidden, int requested) {
  const int n = static_cast<int>(visibility.size());
  const int count = std::max(0, std::min(requested, n));
  std::vector<int> list;
  int remaining = count;
  for (int i = 0; i < n; ++i) {
    if (visibility[i] != ALWAYS_SHOW) continue;
    if (static_cast<int>(list.size()) >= count) {
      engine::Log::Message(
          "There are more obligatory targets than the number of targets to show the user. Ignoring the latter ones");
      continue;
    }
    list.push_back(i);
    // A hidden obligatory target takes a place in the list but does not lower the number of
    // visible ones still needed. With 3 requested, one visible and one hidden obligatory target
    // leave 2 to draw, and the list can reach 4.
    if (!hidden[i]) --remaining;
  }
  std::vector<int> candidates;
  for (int i = 0; i < n; ++i)
    if (visibility[i] == RANDOM && !hidden[i]) candidates.push_back(i);
  while (remaining > 0 && !candidates.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const int target = candidates[pick];
    // Erasing the drawn entry prevents a repeat and makes the loop end when the candidates run
    // out.
    candidates.erase(candidates.begin() + pick);
    if (std::find(list.begin(), list.end(), target) != list.end()) continue;
    list.push_back(target);
    --remaining;
  }
  if (remaining > 0)
    engine::Log::Message("Need " + std::to_string(remaining) +
                         " more ShotTargets with 'Random' or 'AlwaysShow' visibility type on the enemy to show " +
                         std::to_string(count) + " targets on te UI.");
  // Hidden random targets come on top of the requested number, each added by its own draw.
  for (int i = 0; i < n; ++i)
    if (visibility[i] == RANDOM && hidden[i] && engine::Random::Value() > 0.5f) list.push_back(i);
  return list;
}

float CylinderAngle(int capacity, int bulletsLeft) {
  if (capacity <= 0) return 0.0f;
  // A full cylinder is at 0 and each bullet used turns it one chamber further negative: capacity 6
  // with 4 left gives 60 * -2 = -120 degrees.
  return 360.0f / static_cast<float>(capacity) * static_cast<float>(bulletsLeft - capacity);
}

ChamberPlace CylinderChamber(int chambers, int index) {
  constexpr float RING = 0.31f;     // chamber centres from the cylinder's centre
  constexpr float LARGEST = 0.13f;  // a six-shot's chambers; fewer chambers do not grow past it
  const int n = std::max(chambers, 1);
  const float step = 2.0f * engine::Mathf::PI / static_cast<float>(n);
  // Index 0 is at a quarter turn, offset along positive y from the centre, and later indexes
  // follow at increasing angles.
  const float a = engine::Mathf::PI * 0.5f + step * static_cast<float>(index);
  // 0.82 of half the distance between neighbouring centres keeps a rim of metal between them.
  const float radius = std::min(LARGEST, RING * std::sin(step * 0.5f) * 0.82f);
  return {0.5f + RING * std::cos(a), 0.5f + RING * std::sin(a), radius};
}

int UpgradePrice(int level, float basePrice, float costIncrement) {
  const double exponent = static_cast<double>(1.14f);
  // Level 0 and below cost basePrice alone. With a base of 100 and an increment of 10, level 1
  // costs 110 and level 2 about 122.04, which the cast cuts to 122.
  const double price = static_cast<double>(basePrice) +
                       static_cast<double>(costIncrement) * std::pow(static_cast<double>(std::max(level, 0)), exponent);
  // Far levels would overflow an int; the largest price is as unaffordable as any larger one.
  return price >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int>(price);
}

float ReputationFill(float collected, float required) {
  // When nothing is required the bar is full, and this test also keeps a zero out of the division.
  if (!(required > 0.0f)) return 1.0f;
  const float fill = collected / required;
  return std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 1.0f;
}

}  // namespace Corvane::Dueling::CanvasControllers::AimingBar
