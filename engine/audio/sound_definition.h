#pragma once
// A named sound in content: {"id": "sounds/gunshot", "type": "SoundDefinition", "clip": { description }}.
// Other files play it by id ("@sounds/gunshot"); the clip is synthesised when the definition loads.
#include "engine/audio/audio_clip.h"
#include "engine/content/definition.h"

namespace engine {

class SoundDefinition : public Definition {
 public:
  AudioClipPtr clip;  // never null once loaded
};

}  // namespace engine
