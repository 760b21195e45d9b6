#pragma once
// Base of the controls the pointer works (buttons, toggles, input fields): the interactable switch, which
// canvas groups can override, and a colour tint of the target graphic for the normal, pressed and disabled
// states.
#include "engine/core/component.h"
#include "engine/content/content_friend.h"
#include "engine/math/color.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool value);
  // Own switch and every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return m_pressed; }
  // Makes this the event system's selected object.
  void Select();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 protected:
  void UpdateTint();

 private:
  ENGINE_CONTENT_FRIEND(Selectable);
  bool m_interactable = true;
  bool m_pressed = false;
  bool m_selected = false;
};

}  // namespace engine
