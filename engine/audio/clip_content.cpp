/*
 * Gives a clip field its value from JSON in one of two ways. Parse sends objects to ReadInline,
 * which builds a description and fetches its clip from the shared cache; everything else goes to
 * ReadReference, which shares the clip of a SoundDefinition found by id. Both report failure
 * through ctx.Error and return false with the output unassigned.
 */
#include "engine/audio/clip_content.h"

#include <filesystem>

#include "engine/audio/clip_cache.h"
#include "engine/audio/sound_definition.h"

namespace engine {
namespace {

bool ReadInline(const Json& j, AudioClipPtr& out, ParseContext& ctx, const std::string& path) {
  try {
    ClipDescription description = ClipDescription::FromJson(j);
    // The name is part of CacheKey, so it must be settled before GetRead: one unnamed recipe in
    // a.json and b.json makes two cache entries.
    if (description.name.empty()) description.name = std::filesystem::path(ctx.file()).stem().string();
    if (description.name.empty()) description.name = "clip";
    out = ClipCache::Instance().GetRead(description);
    return true;
  } catch (const ClipDescriptionError& e) {
    // e.path() starts below this value: "/clip" plus "/layers/0/gain" gives the full pointer.
    ctx.Error(path + e.path(), e.problem());
    return false;
  }
}

bool ReadReference(const Json& j, AudioClipPtr& out, ParseContext& ctx, const std::string& path) {
  std::string id, error;
  bool isNull = false;
  if (!content_detail::ParseAssetId(j, id, isNull, error)) {
    ctx.Error(path, "expected a sound \"@id\", a clip description object or null, found " + JsonKindName(j));
    return false;
  }
  // Null succeeds without assigning, so `out` keeps the value it came with.
  if (isNull) return true;
  auto found = ctx.assets() ? ctx.assets()->FindDefinition(id) : nullptr;
  if (!found) {
    ctx.Error(path, "no definition '@" + id + "' (expected a SoundDefinition)");
    return false;
  }
  auto sound = std::dynamic_pointer_cast<const SoundDefinition>(found);
  if (!sound) {
    ctx.Error(path, "'@" + id + "' is a " + found->type() + ", expected a SoundDefinition");
    return false;
  }
  if (!sound->clip) {
    // Definitions can be read before the one they refer to is complete; a clip-less sound is a load-order
    // problem to report, not a silent null.
    ctx.Error(path, "'@" + id + "' has no clip yet");
    return false;
  }
  out = sound->clip;
  return true;
}

}  // namespace

bool ContentValue<AudioClipPtr>::Parse(const Json& j, ParsedValue<AudioClipPtr>& out, ParseContext& ctx,
                                       const std::string& path) {
  if (j.is_object()) return ReadInline(j, out.value, ctx, path);
  return ReadReference(j, out.value, ctx, path);
}

}  // namespace engine
