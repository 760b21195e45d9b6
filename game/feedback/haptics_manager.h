#pragma once
// Plays haptic pulses, only while the player has haptics enabled.
#include "game/feedback/haptic_definition.h"
#include "game/shell/manager.h"

class HapticsManager : public Corvane::Manager<HapticsManager> {
 public:
  // One pulse of the definition's kind through the current haptics backend, with no fallback to plain
  // vibration; nothing when haptics are disabled. A missing definition plays nothing (a warning).
  void PlaySimpleHaptic(const HapticDefinition* definition);
  void PlaySimpleHaptic(const engine::AssetRef<HapticDefinition>& definition) { PlaySimpleHaptic(definition.get()); }
};
