/*
 * Gates each haptic pulse on the player's setting before passing its kind to the haptics library.
 */
#include "game/feedback/haptics_manager.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics_backend.h"
#include "game/progress/player_progress.h"

void HapticsManager::PlaySimpleHaptic(const HapticDefinition* definition) {
  // Tested before the definition, so a missing one gives no warning while haptics are off.
  if (!Corvane::Dueling::PlayerProgress::GetHapticsEnabled()) return;
  if (!definition) {
    engine::Log::Warning("HapticsManager.PlaySimpleHaptic was given no haptic definition; nothing is played");
    return;
  }
  engine::Haptics::Play(definition->SimpleHapticType);
}

ENGINE_REGISTER_COMPONENT(HapticsManager, "HapticsManager", [](engine::TypeBuilder<HapticsManager>&) {});
