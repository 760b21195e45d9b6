#pragma once
// Turns the pointer and keys of each frame into UI events (one pointer: the mouse, or the first finger), step by
// step in the order they happened within the frame, each at its own position.
// Press: down to the nearest down handler above the topmost target (or, failing one, the click handler takes
// the press). Moving while pressed: once the pointer is `pixelDragThreshold` away from where it went down,
// begin-drag and then drags go to the nearest drag handler above the pressed target; a drag that belongs to
// another object than the press cancels the press (no click). Release: up to the pressed object, a click when
// it is released over the same click handler, then end-drag. The selected object gets an update every frame.
//
// Placed in a scene like any component; the world's UI system calls Process once per frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/content/content_friend.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_raycaster.h"

namespace engine {

class InputState;

class EventSystem final : public Component {
 public:
  int pixelDragThreshold = 10;  // pixels from the press before a drag begins

  // The current world's event system, or nullptr when there is none (or it is switched off).
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
  // Deselects the old object and selects the new one (nullptr: none).
  void SetSelectedGameObject(GameObject* object);

  // Whether the pointer is over a UI pointer target (at its position of the last processed frame, against the
  // canvases as they are now). False before any input was processed.
  bool IsPointerOverGameObject() const;
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;

  // One frame of input: pointer presses, moves and releases, then the selected object's update.
  void Process(const InputState& input, float realTime);

  const PointerEventData& pointerEventData() const { return m_data; }
  bool isPointerPressed() const { return m_pressed; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  ENGINE_CONTENT_FRIEND(EventSystem);
  void Press(GameObject* over);
  void DragTo(const Vector2& position);
  void Release(GameObject* over);
  void DeselectIfSelectionChanged(GameObject* over);
  void Prepare(BaseEventData& data) const;
  GameObject* RaycastAt(const Vector2& screenPoint);  // also the event data's current raycast

  PointerEventData m_data;
  Ref<GameObject> m_selected;
  bool m_selecting = false;  // guards SetSelectedGameObject against re-entry from select handlers
  bool m_pressed = false;
  bool m_hasPointer = false;
  Vector2 m_lastDragPosition{0.0f};
  const InputState* m_input = nullptr;
  float m_realTime = 0.0f;
};

}  // namespace engine
