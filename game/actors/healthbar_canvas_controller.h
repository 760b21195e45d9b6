#pragma once
// The small canvas above an enemy's head: the bar in the gang's colour, the damage aiming has marked, a dead icon
// once the marks are fatal, and the health that will remain; in the shootout, where each hit landed and what it
// took ("HEAD -100"), in words on a plate so it reads without telling colours apart. An enemy near the screen's
// side would carry its bar and plate past the edge: the canvas's parts slide sideways together to stay a margin
// inside the screen.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/math/gradient.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Corvane::Dueling {

// Pixels to move the span [left, right] sideways so it lies at least `margin` inside [0, width]; a span wider than
// that room is centred on the screen. 0 when it already fits (or the screen has no width).
float SidewaysIntoScreen(float left, float right, float width, float margin);

class HealthbarCanvasController : public engine::Component {
 public:
  static constexpr float DAMAGE_BAR_TWEEN_SECONDS = 0.15f;

  engine::Ref<engine::RectTransform> DamageBarParent;  // shown while the enemy is not marked dead
  engine::Ref<engine::Image> HealthBar;                 // base image, in the gang's health-bar colour
  engine::Ref<engine::Image> DamageBar;                 // filled: the marked fraction of full health
  engine::Gradient DamageBarColor;                      // damage bar colour by fill fraction
  engine::Ref<engine::Image> DeadIcon;
  engine::Ref<engine::Text> HealthText;                 // health left after the marked shots
  // A dark line standing where the health left meets the marked damage, so the two read apart by shape as well
  // as by colour; shown while the marks take some but not all of it. Optional.
  engine::Ref<engine::RectTransform> DamageEdge;
  engine::Ref<engine::RectTransform> HitPlate;          // shown while hits are listed; grows a line a hit
  engine::Ref<engine::Text> HitText;
  float HitDuration = 1.5f;       // s of real time a hit stays listed after the latest one
  float HitLineHeight = 36.0f;    // canvas units a listed hit takes
  int MaxHitLines = 3;            // the latest hits listed
  float EdgeMargin = 8.0f;        // pixels kept between the parts drawn and the screen's side

  // Animates the damage bar towards `value`; colour and visibilities follow the fill shown at the call.
  void Set(float value, const std::string& text);
  void SetColor(const engine::Color& color);
  void Show(bool value);
  void ShowDeadIcon(bool value);
  // Lists a hit: the zone's name and the damage it took (a hit that took nothing lists the zone alone).
  void ShowHit(const std::string& zone, int damage);
  void ClearHits();
  const std::vector<std::string>& ListedHits() const { return m_hits; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  std::vector<std::string> m_hits;
  float m_baseUnits = 0.0f;  // the world-space canvas's own size of a canvas unit
  float m_uiScale = 0.0f;  // the player's UI scale last applied; 0 before the first frame
  float m_hitAge = -1.0f;  // < 0: nothing listed
  // The canvas's direct parts and the places the content gave them, from which each frame's slide is measured.
  std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Vector2>> m_parts;
};

}  // namespace Corvane::Dueling
