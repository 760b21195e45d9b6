#pragma once
// The game's named haptic pulses, set in content. Callers read a slot and hand it to HapticsManager.
#include "engine/content/definition.h"
#include "game/feedback/haptic_definition.h"
#include "game/shell/manager.h"

class HapticsRegistry : public Corvane::Manager<HapticsRegistry> {
 public:
  engine::AssetRef<HapticDefinition> ButtonTap;      // played by nothing
  engine::AssetRef<HapticDefinition> GunFiring;      // the player's character is hit
  engine::AssetRef<HapticDefinition> PlayerDeath;    // the player's character killed, or gone after a shootout
  engine::AssetRef<HapticDefinition> LevelComplete;  // played by nothing
  engine::AssetRef<HapticDefinition> LevelFailed;    // played by nothing
};
