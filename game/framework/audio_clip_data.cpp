#include "game/framework/audio_clip_data.h"

#include "engine/audio/clip_content.h"
#include "engine/core/random.h"

namespace Corvane::Controlling::Core {

float AudioClipData::PickVolume() const { return engine::Random::Range(MinVolume, MaxVolume); }

}  // namespace Corvane::Controlling::Core

// The clip is "@sounds/..." or a description written inline; a variant always has one.
DUEL_REGISTER_STRUCT(Corvane::Controlling::Core::AudioClipData, "AudioClipData",
                     [](engine::TypeBuilder<Corvane::Controlling::Core::AudioClipData>& t) {
                       using D = Corvane::Controlling::Core::AudioClipData;
                       t.Field("Clip", &D::Clip).Required()
                           .Field("MinVolume", &D::MinVolume)
                           .Field("MaxVolume", &D::MaxVolume);
                     });
