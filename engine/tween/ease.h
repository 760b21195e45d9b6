#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; OutBack overshoots in between).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
};

float EvaluateEase(Ease ease, float t);  // t clamped to 0..1
const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);  // exact names above

}  // namespace engine
