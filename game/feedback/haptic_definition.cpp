/*
 * Registers the haptic pulse asset and reads its kind from content, turning a name or number into
 * the enum and refusing what matches neither.
 */
#include "game/feedback/haptic_definition.h"

#include <string>

#include "engine/content/type_registry.h"

namespace {

// The kind by name ("LightImpact") or by number (4), as the haptics library numbers them.
bool ReadHapticKind(const engine::Json& j, engine::HapticKind& out, std::string& error) {
  std::optional<engine::HapticKind> kind;
  // Only whole numbers take this path; a fraction such as 4.5 leaves kind empty and is refused
  // below.
  if (j.is_number_integer()) kind = engine::HapticKindFromInt(j.get<int>());
  else if (j.is_string()) kind = engine::ParseHapticKind(j.get<std::string>());
  if (!kind) {
    error = "expected a haptic kind: Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, "
            "RigidImpact, SoftImpact, None, or its number 0 to 9; found " + j.dump();
    return false;
  }
  // Written only on success, so a refused value leaves the field as it was.
  out = *kind;
  return true;
}

}  // namespace

ENGINE_REGISTER_DEFINITION(HapticDefinition, "HapticDefinition", [](engine::TypeBuilder<HapticDefinition>& t) {
  t.Field("SimpleHapticType", &HapticDefinition::SimpleHapticType, ReadHapticKind);
});
