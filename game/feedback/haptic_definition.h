#pragma once
// Data asset of one haptic pulse: which of the haptics library's simple kinds to play.
#include "engine/content/definition.h"
#include "engine/haptics/haptic_kind.h"

class HapticDefinition : public engine::Definition {
 public:
  engine::HapticKind SimpleHapticType = engine::HapticKind::None;
};
