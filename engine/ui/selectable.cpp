/*
 * Folds pointer and selection events into two flags, m_pressed and m_selected, and turns them,
 * together with the interactable state, into one tint on the target graphic. The handlers change a
 * flag and call UpdateTint, which works the colour out afresh, so no handler has to know what the
 * others did. Select only asks the event system; m_selected changes when OnSelect or OnDeselect
 * arrives.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
  if (m_interactable == value) return;
  m_interactable = value;
  if (!value) {
    m_pressed = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  UpdateTint();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::EffectAt(gameObject()).interactable; }

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
  m_pressed = false;
  if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::White());
}

// Nothing here is called when a canvas group above changes, so the tint is worked out again on
// each late update.
void Selectable::LateUpdate() { UpdateTint(); }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  m_pressed = true;
  Select();
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  m_pressed = false;
  UpdateTint();
}

void Selectable::OnSelect(BaseEventData&) {
  m_selected = true;
  UpdateTint();
}

void Selectable::OnDeselect(BaseEventData&) {
  m_selected = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.Get();
  if (!g || transition != Transition::ColorTint) return;
  // The first match wins: a disabled control that is also selected shows disabledColor.
  Color tint = !IsInteractable() ? colors.disabledColor
               : m_pressed      ? colors.pressedColor
               : m_selected     ? colors.selectedColor
                                : colors.normalColor;
  g->CrossFadeColor(tint * colors.colorMultiplier);
}

}  // namespace engine
