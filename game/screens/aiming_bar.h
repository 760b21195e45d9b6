#pragma once
// The arithmetic of the aiming bar and the screens around it, apart from the components so it can be read and
// tested on its own. Every result is finite for any input a stored value or content can give: a level below 0
// prices as level 0, a missing deadline or shot time fills at the slowest speed, a requirement of 0 shows a full
// bar.
#include <cfloat>
#include <vector>

#include "game/duel/shot_aim.h"

namespace Corvane::Dueling::CanvasControllers {

namespace AimingBar {

// Shot deadline sentinels.
inline constexpr float NO_DEADLINE = FLT_MAX;            // no shot is being timed
inline constexpr float DEADLINE_NEXT_FRAME = -FLT_MAX;   // the timed shot ends at the next frame

// Bar positions of the listed markers in bar order: the visible ones evenly from `maxPosition` down to
// `minPosition` (a single one at `maxPosition`), hidden ones at 0, taking no spacing.
std::vector<float> MarkerPositions(const std::vector<bool>& hidden, float minPosition, float maxPosition);

// Fill speed of a drag: the minimum at the start of the shot time, rising linearly to the maximum at the
// deadline. Without a deadline (either sentinel) or without a positive shot time: the minimum.
float FillSpeed(float maxSpeed, float minSpeed, float deadline, float now, float timePerShot);

// The fill after an upward movement of `dy` pixels (downward movement never lowers it), within 0..1. `travel`
// is the bar's drawn height in pixels, so at a speed equal to the normalisation the fill follows the finger
// along the bar as drawn; a faster speed fills it in a shorter drag. A travel or normalisation of 0 or less
// leaves the fill as it is.
float AdvanceFill(float fill, float dy, float travel, float speed, float normalization);

// The live colour's zone while the finger drags: the nearest one with a target by position alone, and the ratio
// within its window (ShotAim's windows); a miss (-1) when it is hidden or `value` lies outside its window. It
// differs from the shot's choice (ShotAim::ChooseTarget) where windows differ: the bar can show the default
// colour at a value that a release still counts as a hit on a farther zone with a wider window.
Dueling::ShotAim::Choice NearestForColour(const std::vector<Dueling::ShotAim::Zone>& zones, float value, float factor);

// Which candidates go onto the bar, as indexes into `visibility` (0 Random, 1 AlwaysShow, 2 NeverShow) and
// `hidden`, before sorting. `requested` is the drawn marker count. Draws with engine::Random and logs the two
// diagnostics of a short or overfull layout.
std::vector<int> PickTargets(const std::vector<int>& visibility, const std::vector<bool>& hidden, int requested);

// Cylinder angle in degrees: 0 when full, one chamber further back per bullet spent. 0 without a capacity.
float CylinderAngle(int capacity, int bulletsLeft);

// Where chamber `index` of a cylinder with `chambers` sits on the cylinder's picture (0..1 both ways, y up): the
// first at the top, the next ones counterclockwise, so that CylinderAngle's turn brings each to the top in the
// order it fires. The radius leaves a rim between neighbours whatever the count; fewer than one chamber counts
// as one.
struct ChamberPlace {
  float x = 0.5f, y = 0.5f;
  float radius = 0.0f;
};
ChamberPlace CylinderChamber(int chambers, int index);

// Price of the next upgrade level: the integer part of base + increment x level^1.14 (the exponent as the
// single-precision 1.14 widened to double). A level below 0 prices as level 0.
int UpgradePrice(int level, float basePrice, float costIncrement);

// Share of the level's reputation collected, within 0..1; a requirement of 0 or less reads as complete.
float ReputationFill(float collected, float required);

}  // namespace AimingBar

}  // namespace Corvane::Dueling::CanvasControllers
