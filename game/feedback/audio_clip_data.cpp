#include "game/feedback/audio_clip_data.h"

#include <string>

#include "engine/audio/clip_content.h"
#include "engine/core/random.h"

namespace Corvane::Controlling::Core {

float AudioClipData::PickVolume() const { return engine::Random::Range(MinVolume, MaxVolume); }

}  // namespace Corvane::Controlling::Core

namespace {

// The sound system would quietly clamp a volume outside full scale, so a typo such as 8.5 for 0.85 would play
// at full volume unnoticed; it is refused at load instead, naming the value.
bool ReadFullScaleVolume(const engine::Json& j, float& out, std::string& error) {
  if (!j.is_number() || !(j.get<double>() >= 0.0 && j.get<double>() <= 1.0)) {
    error = "expected a volume from 0 to 1 (of full scale), found " + j.dump();
    return false;
  }
  out = j.get<float>();
  return true;
}

}  // namespace

// The clip is "@sounds/..." or a description written inline; a variant always has one.
ENGINE_REGISTER_STRUCT(Corvane::Controlling::Core::AudioClipData, "AudioClipData",
                       [](engine::TypeBuilder<Corvane::Controlling::Core::AudioClipData>& t) {
                         using D = Corvane::Controlling::Core::AudioClipData;
                         t.Field("Clip", &D::Clip).Required()
                             .Field("MinVolume", &D::MinVolume, ReadFullScaleVolume)
                             .Field("MaxVolume", &D::MaxVolume, ReadFullScaleVolume);
                       });
