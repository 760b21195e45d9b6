#pragma once
// The small canvas above an enemy's head: the bar in the gang's colour, the damage aiming has marked, a dead icon
// once the marks are fatal, and the health that will remain.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Corvane::Dueling {

class HealthbarCanvasController : public engine::Component {
 public:
  static constexpr float DAMAGE_BAR_TWEEN_SECONDS = 0.15f;

  engine::Ref<engine::RectTransform> DamageBarParent;  // shown while the enemy is not marked dead
  engine::Ref<engine::Image> HealthBar;                 // base image, in the gang's health-bar colour
  engine::Ref<engine::Image> DamageBar;                 // filled: the marked fraction of full health
  engine::Gradient DamageBarColor;                      // damage bar colour by fill fraction
  engine::Ref<engine::Image> DeadIcon;
  engine::Ref<engine::Text> HealthText;                 // health left after the marked shots

  // Animates the damage bar towards `value`; colour and visibilities follow the fill shown at the call.
  void Set(float value, const std::string& text);
  void SetColor(const engine::Color& color);
  void Show(bool value);
  void ShowDeadIcon(bool value);
};

}  // namespace Corvane::Dueling
