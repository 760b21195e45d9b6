#pragma once
// What UI event handlers receive. Positions are screen pixels, origin bottom-left, y up.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class EventSystem;
class InputState;

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  const InputState* input = nullptr;   // keyboard and text of this frame (selected-object updates)
  float realTime = 0.0f;               // seconds, for key repeat and caret blink
  bool used = false;
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  enum class InputButton { Left, Right, Middle };
  InputButton button = InputButton::Left;

  Vector2 position{0.0f};       // where the pointer is now
  Vector2 pressPosition{0.0f};  // where it went down
  // In drag events: the movement since the previous drag event (since the press for the first one, so no
  // movement below the drag threshold is lost). Otherwise the movement since the previous frame.
  Vector2 delta{0.0f};

  // Topmost pointer target under the pointer: at a press or release where it happened, else at the frame's end
  // while pressed; looked for only in frames that press, drag or release (the events that carry it), null in
  // the others.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerPress;           // object that took the press (down handler or click handler)
  Ref<GameObject> rawPointerPress;        // object hit at the press, whether or not it handles anything
  Ref<GameObject> pointerDrag;            // object that receives the drag events of this press
  bool dragging = false;
  bool eligibleForClick = false;          // cleared when a drag moves the press to another object
  int clickCount = 0;
  float clickTime = 0.0f;                 // real time of the last click
};

}  // namespace engine
