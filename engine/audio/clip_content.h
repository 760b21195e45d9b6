#pragma once
// How content files write a sound clip field (components, definitions or structs holding an AudioClipPtr):
//   "@sounds/gunshot"                  a SoundDefinition by id
//   { "layers": [...], ... }           a clip description inline (see clip_description.h)
//   null                               no clip
// Inline clips are synthesised while the file loads (once per distinct description); a clip without a "name"
// is named after the file it came from. Include this header before registering such a field.
#include "engine/audio/audio_clip.h"
#include "engine/content/type_registry.h"

namespace engine {

template <>
struct ContentValue<AudioClipPtr> {
  static bool Parse(const Json& j, ParsedValue<AudioClipPtr>& out, ParseContext& ctx, const std::string& path);
};

}  // namespace engine
