/*
 * Draws an enemy's marked damage and remaining health from values its caller has already worked
 * out. Set starts the fill animation and updates the text, while the other methods tint the base
 * image or switch parts on and off directly. Set switches the same objects as Show and
 * ShowDeadIcon, so whichever is called last decides what is visible.
 */
#include "game/actors/healthbar_canvas_controller.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Corvane::Dueling {

void HealthbarCanvasController::Set(float value, const std::string& text) {
  if (engine::Image* bar = DamageBar.Get()) {
    // Colour and visibilities follow the fill the bar shows now, not the value it is heading for.
    const float shown = bar->fillAmount();
    engine::Ref<engine::Image> ref(bar);
    // The tween reads and writes through a Ref tested at each step, so an image that goes away
    // during the animation is left alone.
    engine::Tween::To(
        bar, [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](float v) {
          if (ref) ref->SetFillAmount(v);
        },
        value, DAMAGE_BAR_TWEEN_SECONDS)
        .SetTarget(bar, "fillAmount");
    // A bar at 0.4 sent towards 1 takes the colour for 0.4 here, and this call leaves the dead
    // icon off.
    bar->color = DamageBarColor.Evaluate(shown);
    if (DeadIcon) DeadIcon->gameObject().SetActive(shown >= 1.0f);
    if (DamageBarParent) DamageBarParent->gameObject().SetActive(shown < 1.0f);
  }
  // Outside the bar's check, so the text changes even when no damage bar is assigned.
  if (HealthText) HealthText->text = text;
}

void HealthbarCanvasController::SetColor(const engine::Color& color) {
  if (HealthBar) HealthBar->color = color;
}

void HealthbarCanvasController::Show(bool value) {
  if (DamageBarParent) DamageBarParent->gameObject().SetActive(value);
}

void HealthbarCanvasController::ShowDeadIcon(bool value) {
  if (DeadIcon) DeadIcon->gameObject().SetActive(value);
}

}  // namespace Corvane::Dueling

DUEL_REGISTER_COMPONENT(Corvane::Dueling::HealthbarCanvasController, "HealthbarCanvasController",
                        [](engine::TypeBuilder<Corvane::Dueling::HealthbarCanvasController>& t) {
                          using H = Corvane::Dueling::HealthbarCanvasController;
                          t.Field("DamageBarParent", &H::DamageBarParent)
                              .Field("HealthBar", &H::HealthBar)
                              .Field("DamageBar", &H::DamageBar)
                              .Field("DamageBarColor", &H::DamageBarColor)
                              .Field("DeadIcon", &H::DeadIcon)
                              .Field("HealthText", &H::HealthText);
                        });
