#pragma once
// Renders a clip description to mono float PCM in [-1, 1]. Pure: the same description (seed included) gives
// the same samples on every run and machine, because noise comes from our own integer generator rather than a
// library distribution whose output may differ between implementations.
#include <vector>

#include "engine/audio/clip_description.h"

namespace engine {

// Expects a valid description (FromJson or Validate); `FrameCount()` samples long.
std::vector<float> SynthesizeClip(const ClipDescription& description);

}  // namespace engine
