/*
 * Ties a light's enabled state to its world's render system and makes its settings available to
 * content. Enabling adds the light to the system and disabling takes it out again; the settings
 * themselves are plain public fields, filled through the registration at the end.
 */
#include "engine/render/light.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Of(world()).Add(*this); }

// GetSystem's result is tested here, where OnEnable takes the system from Of: with no render
// system in the world there is nothing to leave.
void Light::OnDisable() {
  if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine

// The strings are the spellings content uses, so renaming one breaks content that already has it.
ENGINE_REGISTER_ENUM(engine::LightType, "LightType", {{"Directional", engine::LightType::Directional}});
ENGINE_REGISTER_ENUM(engine::LightShadows, "LightShadows",
                     {{"None", engine::LightShadows::None},
                      {"Hard", engine::LightShadows::Hard},
                      {"Soft", engine::LightShadows::Soft}});
ENGINE_REGISTER_ENUM(engine::LightShadowResolution, "LightShadowResolution",
                     {{"FromQualitySettings", engine::LightShadowResolution::FromQualitySettings},
                      {"Low", engine::LightShadowResolution::Low},
                      {"Medium", engine::LightShadowResolution::Medium},
                      {"High", engine::LightShadowResolution::High},
                      {"VeryHigh", engine::LightShadowResolution::VeryHigh}});
ENGINE_REGISTER_COMPONENT(engine::Light, "Light", [](engine::TypeBuilder<engine::Light>& t) {
  t.Field("lightType", &engine::Light::type)  // "type" names the component in content
      .Field("color", &engine::Light::color)
      .Field("intensity", &engine::Light::intensity)
      .Field("shadows", &engine::Light::shadows)
      .Field("shadowResolution", &engine::Light::shadowResolution)
      .Field("shadowStrength", &engine::Light::shadowStrength)
      .Field("shadowBias", &engine::Light::shadowBias);
});
