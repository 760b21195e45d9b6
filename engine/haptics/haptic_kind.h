#pragma once
// The simple pulse kinds a phone's haptics library offers. The numbers are stored in content and must not move.
#include <optional>
#include <string_view>

namespace engine {

enum class HapticKind : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,  // asks for nothing perceptible
};

inline constexpr int HAPTIC_KIND_COUNT = 10;

const char* HapticKindName(HapticKind kind);  // "LightImpact"; "Unknown" outside the enumeration
// Accepts the names above (any letter case) or the number as text ("4"). Empty on anything else.
std::optional<HapticKind> ParseHapticKind(std::string_view text);
std::optional<HapticKind> HapticKindFromInt(int value);

}  // namespace engine
