#pragma once
// One playable variant of a named sound: the clip and the range its volume is picked from on each play (both
// ends included).
#include "engine/audio/audio_clip.h"

namespace Corvane::Controlling::Core {

struct AudioClipData {
  engine::AudioClipPtr Clip;
  float MinVolume = 1.0f;  // 0..1 of full scale
  float MaxVolume = 1.0f;

  // A volume picked uniformly between MinVolume and MaxVolume.
  float PickVolume() const;
};

}  // namespace Corvane::Controlling::Core
