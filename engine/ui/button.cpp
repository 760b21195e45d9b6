/*
 * Turns pointer down and click events into onClick, with fireOnPointerDown choosing which of the
 * two counts.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (fireOnPointerDown) Press();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!fireOnPointerDown) Press();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
