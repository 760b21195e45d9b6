/*
 * Maps progress to eased progress with one closed formula per curve, and converts curves to and
 * from their names through a single table.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

#include "engine/math/math.h"

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match Ease exactly; both name functions depend on
// it.
constexpr std::array<const char*, 11> EASE_NAMES = {"Linear",  "InQuad",  "OutQuad",   "InOutQuad", "InCubic", "OutCubic",
                                               "InOutCubic", "InSine", "OutSine", "InOutSine", "OutBack"};
constexpr float BACK_OVERSHOOT = 1.70158f;  // the customary overshoot: about 10% past the end

}  // namespace

float EvaluateEase(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The second half is the first one mirrored, and the two meet at 0.5. For t = 0.75 it gives 1
    // - 2 * 0.0625 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * Mathf::PI));
    case Ease::OutBack: {
      float u = t - 1.0f;
      // u runs from -1 to 0, so the ends come to 0 and 1. At t = 0.5 the result is about 1.088,
      // already past the end.
      return 1.0f + (BACK_OVERSHOOT + 1.0f) * u * u * u + BACK_OVERSHOOT * u * u;
    }
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  // A negative value becomes a huge index here, so the one bound check below covers both ends.
  auto i = static_cast<size_t>(ease);
  return i < EASE_NAMES.size() ? EASE_NAMES[i] : "Unknown";
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (size_t i = 0; i < EASE_NAMES.size(); ++i)
    if (name == EASE_NAMES[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace engine
