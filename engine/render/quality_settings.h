#pragma once
// Named quality levels of the platform. The only thing a level decides here is the shadow map resolution a
// light uses when it asks for "the quality level's resolution" (LightShadowResolution::FromQualitySettings).
// Apart from the levels, the render scale: the 3D scene is drawn at this fraction of the window's pixels along
// each side and stretched to fill it (text and interface are always drawn at the full resolution).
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
  static void Reset() {
    s_level = kDefaultLevel;
    s_renderScale = kDefaultRenderScale;
  }

  static float renderScale() { return s_renderScale; }
  // Outside [kMinRenderScale, 1] (or not a number) is an argument-out-of-range error; the scale stays.
  static void SetRenderScale(float scale);

  static constexpr int kDefaultLevel = 1;
  static constexpr float kMinRenderScale = 0.25f;
  // Software rasterisers and phone GPUs spend most of a frame shading the scene's pixels; at this scale the
  // scene costs about a third of the full resolution and still reads well (bench/play_bench.cpp).
  static constexpr float kDefaultRenderScale = 0.5f;

 private:
  static inline int s_level = kDefaultLevel;
  static inline float s_renderScale = kDefaultRenderScale;
};

// Texels along one side of a shadow map: 512, 1024, 2048, 4096; FromQualitySettings resolves through the
// current quality level.
int ShadowMapSize(LightShadowResolution resolution);

}  // namespace engine
