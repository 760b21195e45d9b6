/*
 * Binds the haptic slots to content. None is Required, so content may omit one; PlaySimpleHaptic
 * meets a null definition with a warning.
 */
#include "game/feedback/haptics_registry.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(HapticsRegistry, "HapticsRegistry", [](engine::TypeBuilder<HapticsRegistry>& t) {
  t.Field("ButtonTap", &HapticsRegistry::ButtonTap)
      .Field("GunFiring", &HapticsRegistry::GunFiring)
      .Field("PlayerDeath", &HapticsRegistry::PlayerDeath)
      .Field("LevelComplete", &HapticsRegistry::LevelComplete)
      .Field("LevelFailed", &HapticsRegistry::LevelFailed);
});
