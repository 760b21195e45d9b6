#include "game/framework/audio_clip_data.h"

#include "engine/core/random.h"

namespace Corvane::Controlling::Core {

float AudioClipData::PickVolume() const { return engine::Random::Range(MinVolume, MaxVolume); }

}  // namespace Corvane::Controlling::Core
