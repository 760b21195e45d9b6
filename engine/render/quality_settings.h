#pragma once
// Named quality levels of the platform. The only thing a level decides here is the shadow map resolution a
// light uses when it asks for "the quality level's resolution" (LightShadowResolution::FromQualitySettings).
#include <string>
#include <vector>

namespace engine {

enum class LightShadowResolution { FromQualitySettings = -1, Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

class QualitySettings {
 public:
  static const std::vector<std::string>& names();  // "Low", "Medium", "High", "Ultra"
  static int GetQualityLevel() { return s_level; }
  // Out-of-range levels are an argument-out-of-range error; the level stays.
  static void SetQualityLevel(int level);
  // The current level's shadow resolution (never FromQualitySettings).
  static LightShadowResolution shadowResolution();
  static void Reset() { s_level = kDefaultLevel; }

  static constexpr int kDefaultLevel = 1;

 private:
  static inline int s_level = kDefaultLevel;
};

// Texels along one side of a shadow map: 512, 1024, 2048, 4096; FromQualitySettings resolves through the
// current quality level.
int ShadowMapSize(LightShadowResolution resolution);

}  // namespace engine
