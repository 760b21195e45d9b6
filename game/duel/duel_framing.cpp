#include "game/duel/duel_framing.h"

#include <cmath>

namespace Corvane::Dueling {

namespace {
constexpr float RAD2DEG = 57.29578f;
constexpr float DEG2RAD = 0.017453292f;
bool Finite(float v) { return std::isfinite(v); }
float HalfAngleAtan2(float y, float x) { return 2.0f * std::atan2(y, x) * RAD2DEG; }
}  // namespace

std::optional<DuelFraming> DuelFramingSolver::Solve(const DuelFramingInput& in) {
  const float shares[] = {in.GangScreenShare * in.GangHeightFactor, in.PlayerScreenShare * in.PlayerHeightFactor};
  for (float v : {in.FovCoefficient, in.GangHeight, in.PlayerHeight, in.Distance, shares[0], shares[1]})
    if (!Finite(v) || v <= 0.0f) return std::nullopt;

  const float k = in.FovCoefficient;
  const float dist = in.Distance;
  const float yg = (in.GangHeight * 0.5f) / shares[0];
  const float yp = (in.PlayerHeight / k * 0.5f) / shares[1];
  // The camera stands gd behind the gang and pd behind the player, gd - pd = (yg - yp) / t: only a gang taller
  // on screen than the player leaves the player in front of the camera. Otherwise the search below drives the
  // angle to 0 and the distance to infinity.
  if (!(yg > yp)) return std::nullopt;

  const float base = HalfAngleAtan2(yg, dist);
  float a = base + 0.1f;
  for (int step = 0; step < MAX_STEPS; ++step) {
    const float t = std::tan(a * 0.5f * DEG2RAD);
    if (!Finite(t) || t <= 0.0f) return std::nullopt;
    const float gd = yg / t;
    const float pd = yp / t;
    if (std::fabs(gd - pd - dist) <= TOLERANCE) {
      const float fov = k * a;
      if (!Finite(fov) || fov <= 0.0f || fov >= 180.0f || !Finite(gd)) return std::nullopt;
      return DuelFraming{fov, -gd};
    }
    if (dist + pd < gd) a = std::fmin(base + 0.01f, HalfAngleAtan2(yp, 0.9f * pd));
    else a = HalfAngleAtan2(yg, 1.1f * gd);
  }
  return std::nullopt;
}

DuelSideClearance DuelFramingSolver::ClearOfRightStrip(const DuelSideClearanceInput& in) {
  for (float v : {in.Aspect, in.GangDistance, in.FieldOfView})
    if (!Finite(v) || v <= 0.0f) return {};
  if (!Finite(in.ClearRightShare) || in.ClearRightShare <= 0.0f || in.ClearRightShare > 0.9f) return {};
  if (!Finite(in.GangHalfWidth) || in.GangHalfWidth < 0.0f || in.FieldOfView >= 180.0f) return {};
  const float c = in.ClearRightShare;
  // Half the visible width at the gang's depth; the screen runs -1..1 across, the free part -1..1-2c.
  const float halfWidth = in.GangDistance * std::tan(in.FieldOfView * 0.5f * DEG2RAD) * in.Aspect;
  DuelSideClearance out;
  out.Shift = c * halfWidth;
  const float free = 1.0f - c;
  const float needed = in.GangHalfWidth / halfWidth;
  if (needed > free) out.ShareFactor = free / needed;
  return out;
}

}  // namespace Corvane::Dueling
