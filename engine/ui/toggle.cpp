/*
 * Flips the switch on a click and fades its graphic to match.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (m_isOn == value) return;
  SetIsOnWithoutNotify(value);
  // Runs after the state and graphic are updated, so a listener that reads isOn() sees the new
  // value.
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  m_isOn = value;
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

}  // namespace engine
