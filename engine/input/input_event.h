#pragma once
// One raw input happening, as a backend reports it. Positions are in pixels with the origin at the bottom-left
// corner of the window and y growing upwards.
#include <string>

#include "engine/input/key_code.h"
#include "engine/math/math.h"

namespace engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };

// A mouse drives mouse buttons only; a finger drives its touch, and the first finger down also drives mouse
// button 0, so code written for the mouse works on a touch screen.
enum class PointerSource { Mouse, Touch };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  Vector2 position{0.0f};  // pixels, bottom-left origin (pointer events)
  int button = 0;          // 0 left/primary, 1 right, 2 middle (mouse)
  PointerSource source = PointerSource::Mouse;
  int fingerId = 0;        // touch
  KeyCode key = KeyCode::None;
  std::string text;        // UTF-8 typed text (Text events)

  static InputEvent Pointer(InputEventType type, Vector2 position, int button = 0) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.button = button;
    return e;
  }
  static InputEvent Touch(InputEventType type, int fingerId, Vector2 position) {
    InputEvent e = Pointer(type, position);
    e.source = PointerSource::Touch;
    e.fingerId = fingerId;
    return e;
  }
  static InputEvent Key(InputEventType type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
  }
  static InputEvent Typed(std::string text) {
    InputEvent e;
    e.type = InputEventType::Text;
    e.text = std::move(text);
    return e;
  }
};

}  // namespace engine
