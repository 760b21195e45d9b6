/*
 * Checks and stores the process-wide quality level and render scale, and turns a shadow resolution
 * into a texel count, looking up the current level when asked to.
 */
#include "engine/render/quality_settings.h"

#include "engine/core/errors.h"

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> levels{"Low", "Medium", "High", "Ultra"};
  return levels;
}

void QualitySettings::SetQualityLevel(int level) {
  if (level < 0 || level >= static_cast<int>(names().size()))
    throw ArgumentOutOfRangeException("quality level " + std::to_string(level) + " is not one of 0.." +
                                      std::to_string(names().size() - 1));
  s_level = level;
}

void QualitySettings::SetRenderScale(float scale) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(scale >= kMinRenderScale && scale <= 1.0f))
    throw ArgumentOutOfRangeException("render scale " + std::to_string(scale) + " is not between " +
                                      std::to_string(kMinRenderScale) + " and 1");
  s_renderScale = scale;
}

// The cast works because levels 0..3 line up with Low..VeryHigh; a new level needs a matching
// resolution.
LightShadowResolution QualitySettings::shadowResolution() { return static_cast<LightShadowResolution>(s_level); }

int ShadowMapSize(LightShadowResolution resolution) {
  // Has to come before the clamp, which would turn FromQualitySettings (-1) into Low. At the
  // default level 1 the result is 512 << 1 = 1024.
  if (resolution == LightShadowResolution::FromQualitySettings) resolution = QualitySettings::shadowResolution();
  int r = static_cast<int>(resolution);
  if (r < 0) r = 0;
  if (r > 3) r = 3;
  return 512 << r;
}

}  // namespace engine
