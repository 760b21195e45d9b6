#pragma once
// One marker of the aiming bar's pool: the icon of a hit zone standing at its place on the bar, with a bar
// showing how high its hit window is and an aim-here hint for players who have not hit anything yet.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
}  // namespace engine

namespace Corvane::Dueling {
class ShotTarget;
}

namespace Corvane::Dueling::CanvasControllers {

class ShotTargetMarker : public engine::Component {
 public:
  engine::Ref<engine::Image> Image;
  float ProgressbarPosition = 0.0f;  // 0..1 along the bar; 0 for hidden targets
  engine::Ref<engine::Image> HotZone;
  engine::Ref<engine::Animator> AimHereAnimation;  // its object is shown or hidden
  engine::Ref<engine::Image> Backdrop;              // the disc behind the icon; optional
  engine::Ref<ShotTarget> Target;

  engine::RectTransform* UiTransform() const { return m_uiTransform.Get(); }

  // The icon and its disc drawn `scale` times their size, grown to the left so that their right edge (and the
  // icon's pulse) stays clear of the aim-here arrow beside them.
  void SetUiScale(float scale);

  void Awake() override;

 private:
  engine::Ref<engine::RectTransform> m_uiTransform;
};

}  // namespace Corvane::Dueling::CanvasControllers
