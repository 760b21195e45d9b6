#pragma once
// A button: onClick runs when the pointer is released over the button it went down on, or at the press
// itself with fireOnPointerDown (controls that must answer at once). Nothing runs while not interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  bool fireOnPointerDown = false;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void Press();
};

}  // namespace engine
