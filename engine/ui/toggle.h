#pragma once
// An on/off switch: a click flips it and reports the new value; its graphic (the check mark) shows while on.
#include "engine/content/content_friend.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // shown while on

  bool isOn() const { return m_isOn; }
  // Reports the change through onValueChanged (only when the value changes).
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  ENGINE_CONTENT_FRIEND(Toggle);
  void ShowGraphic();
  bool m_isOn = true;
};

}  // namespace engine
