#pragma once
// A directional light: parallel rays along its transform's +Z, with optional shadows. The first enabled light
// of a world lights every camera's view.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/quality_settings.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
  float shadowStrength = 0.85f;  // 0..1: how much direct light a shadow takes away
  float shadowBias = 0.05f;      // world units; pushes the shadow test off the surface against acne

  // Texels per side of this light's shadow map now; 0 when shadows are off.
  int shadowMapSize() const { return shadows == LightShadows::None ? 0 : ShadowMapSize(shadowResolution); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
