/*
 * Looks up the marker's RectTransform once on waking, so UiTransform() can hand it out without a
 * component search, and registers the fields content may fill in.
 */
#include "game/screens/shot_target_marker.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/shot_target.h"

namespace Corvane::Dueling::CanvasControllers {

void ShotTargetMarker::Awake() { m_uiTransform = GetComponent<engine::RectTransform>(); }

}  // namespace Corvane::Dueling::CanvasControllers

DUEL_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::ShotTargetMarker, "ShotTargetMarker",
                        [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::ShotTargetMarker>& t) {
                          using M = Corvane::Dueling::CanvasControllers::ShotTargetMarker;
                          // ProgressbarPosition and Target are left out of the registration: they
                          // are public for code to assign while the game runs.
                          t.Field("Image", &M::Image)
                              .Field("HotZone", &M::HotZone)
                              .Field("AimHereAnimation", &M::AimHereAnimation);
                        });
