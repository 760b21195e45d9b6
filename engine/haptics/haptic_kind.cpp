/*
 * Converts haptic kinds to and from text through one name table indexed by the enum's value, so
 * the table's order must match the enumeration.
 */
#include "engine/haptics/haptic_kind.h"

#include <array>
#include <cctype>
#include <charconv>

#include "engine/core/text.h"

namespace engine {
namespace {

constexpr std::array<const char*, HAPTIC_KIND_COUNT> HAPTIC_KIND_NAMES = {
    "Selection",   "Success",      "Warning",     "Failure",     "LightImpact",
    "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",  "None",
};

}  // namespace

const char* HapticKindName(HapticKind kind) {
  int i = static_cast<int>(kind);
  return i >= 0 && i < HAPTIC_KIND_COUNT ? HAPTIC_KIND_NAMES[static_cast<size_t>(i)] : "Unknown";
}

std::optional<HapticKind> HapticKindFromInt(int value) {
  if (value < 0 || value >= HAPTIC_KIND_COUNT) return std::nullopt;
  return static_cast<HapticKind>(value);
}

std::optional<HapticKind> ParseHapticKind(std::string_view text) {
  for (int i = 0; i < HAPTIC_KIND_COUNT; ++i)
    if (EqualsIgnoreCase(text, HAPTIC_KIND_NAMES[static_cast<size_t>(i)])) return static_cast<HapticKind>(i);
  // No name matched, so the whole text must be a decimal number: "4" gives LightImpact, "4x"
  // leaves a character unread and is refused, and "10" fails the range check in HapticKindFromInt.
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return HapticKindFromInt(value);
}

}  // namespace engine
