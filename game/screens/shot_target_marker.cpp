/*
 * Finds the marker's own RectTransform on waking and resizes the icon together with its disc. The
 * remaining fields are only stored and registered here, for other code to use.
 */
#include "game/screens/shot_target_marker.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling::CanvasControllers {

// UiTransform() reads this reference, so it has nothing to return before Awake has run.
void ShotTargetMarker::Awake() { m_uiTransform = GetComponent<engine::RectTransform>(); }

void ShotTargetMarker::SetUiScale(float scale) {
  engine::RectTransform* disc = Backdrop ? Backdrop->rectTransform() : nullptr;
  // The disc, being the backdrop, sets the measure; without one the icon's own width serves, and
  // with neither the shift is 0.
  const float half = disc ? disc->rect().width * 0.5f : Image && Image->rectTransform() ? Image->rectTransform()->rect().width * 0.5f : 0.0f;
  // For a disc 80 wide with a centred pivot, a scale of 1.25 moves it 10 to the left: its half
  // width grows from 40 to 50, so the right edge stays at 40. The icon takes the same shift and
  // remains on the disc.
  const engine::Vector2 place(-(scale - 1.0f) * half, 0.0f);
  for (engine::Image* image : {Image.Get(), Backdrop.Get()}) {
    if (!image) continue;
    image->transform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    if (engine::RectTransform* rt = image->rectTransform()) rt->SetAnchoredPosition(place);
  }
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::ShotTargetMarker, "ShotTargetMarker",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::ShotTargetMarker>& t) {
                            using M = Corvane::Dueling::CanvasControllers::ShotTargetMarker;
                            t.Field("Image", &M::Image)
                                .Field("HotZone", &M::HotZone)
                                .Field("AimHereAnimation", &M::AimHereAnimation)
                                .Field("Backdrop", &M::Backdrop);
                          });
