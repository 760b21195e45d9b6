#pragma once
// Read-only view of this frame's input for game code. Coordinates are pixels with the origin at the
// bottom-left corner of the window, y growing upwards (so the top edge is at the window height).
// "Down" and "Up" are true for the whole frame in which the press or release happened; the InputSystem
// latches them at the input stage of each frame.
#include "engine/input/input_state.h"

namespace engine {

class Input {
 public:
  static bool GetMouseButtonDown(int button) { return State().MouseButtonDown(button); }
  static bool GetMouseButton(int button) { return State().MouseButton(button); }
  static bool GetMouseButtonUp(int button) { return State().MouseButtonUp(button); }
  static Vector3 mousePosition() { return Vector3(State().mousePosition(), 0.0f); }  // z is always 0
  static Vector2 pointerDelta() { return State().pointerDelta(); }                  // since the previous frame

  // Game keys: all read false while a text field has focus (see InputState::SetTextFocus).
  static bool GetKeyDown(KeyCode key) { return !State().textFocus() && State().KeyDown(key); }
  static bool GetKey(KeyCode key) { return !State().textFocus() && State().Key(key); }
  static bool GetKeyUp(KeyCode key) { return !State().textFocus() && State().KeyUp(key); }
  static bool anyKey() { return !State().textFocus() && State().anyKey(); }
  static bool anyKeyDown() { return !State().textFocus() && State().anyKeyDown(); }
  static bool textFieldFocused() { return State().textFocus(); }
  static const std::string& inputString() { return State().inputString(); }

  static int touchCount() { return static_cast<int>(State().touches().size()); }
  // Throws ArgumentOutOfRangeException for an index outside 0..touchCount()-1.
  static Touch GetTouch(int index);

  // The process-wide state the InputSystem writes (main thread only).
  static InputState& State();
  static void ResetState() { State().Reset(); }
};

}  // namespace engine
