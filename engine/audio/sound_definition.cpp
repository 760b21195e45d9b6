/*
 * Registers the sound type so content files can declare one, with its clip field mandatory.
 */
#include "engine/audio/sound_definition.h"

#include "engine/audio/clip_content.h"

ENGINE_REGISTER_DEFINITION(engine::SoundDefinition, "SoundDefinition",
                           [](engine::TypeBuilder<engine::SoundDefinition>& t) {
  t.Field("clip", &engine::SoundDefinition::clip).Required();
});
