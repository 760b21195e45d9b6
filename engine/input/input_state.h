#pragma once
// Pointer, touch and key state of the current frame. BeginFrame opens a frame (the "this frame" latches
// clear); events applied after it count for that frame until the next BeginFrame.
//
// The latches say what happened in a frame but not in which order nor where: a press, a move and a release
// that all arrive within one slow frame read as "down and up at the last position". So the mouse (and the
// finger acting as it) also keeps its frame's steps in the order they happened, each where it happened, for
// readers that must follow a press, a drag and a release with their true travel however long the frame was.
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};       // pixels, bottom-left origin
  Vector2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  // Lifted in the frame it went down: it reads Began (where it was lifted) for that frame and Ended for the
  // next, so a reader of phases sees the tap at all.
  bool endsNextFrame = false;
};

// One change of the mouse within a frame: a press or release that took effect (a second press of a held button
// is none), or a movement.
struct PointerStep {
  InputEventType type = InputEventType::PointerMove;  // PointerDown, PointerMove or PointerUp
  Vector2 position{0.0f};                             // pixels, bottom-left origin
  int button = 0;                                     // the button pressed or released
};

class InputState {
 public:
  static constexpr int MOUSE_BUTTON_COUNT = 3;

  void BeginFrame();
  void Apply(const InputEvent& event);
  void Reset();  // nothing held, pointer at the origin

  bool MouseButton(int button) const { return Valid(button) && m_held[static_cast<size_t>(button)]; }
  bool MouseButtonDown(int button) const { return Valid(button) && m_down[static_cast<size_t>(button)]; }
  bool MouseButtonUp(int button) const { return Valid(button) && m_up[static_cast<size_t>(button)]; }
  Vector2 mousePosition() const { return m_position; }
  Vector2 pointerDelta() const { return m_position - m_framePosition; }
  // This frame's mouse steps, oldest first; the mouse's position before the first is framePointerPosition().
  const std::vector<PointerStep>& pointerSteps() const { return m_pointerSteps; }
  Vector2 framePointerPosition() const { return m_framePosition; }

  bool Key(KeyCode key) const { return m_keys.test(Index(key)); }
  bool KeyDown(KeyCode key) const { return m_keysDown.test(Index(key)); }
  bool KeyUp(KeyCode key) const { return m_keysUp.test(Index(key)); }
  bool anyKey() const { return m_keys.any(); }
  bool anyKeyDown() const { return m_keysDown.any(); }
  const std::string& inputString() const { return m_text; }  // text typed this frame

  const std::vector<Touch>& touches() const { return m_touches; }

  // A text field holding keyboard focus. Keys typed into it are not game keys: while one is focused, and for
  // the rest of the frame in which it lost focus (the Return or Escape that ended the editing), the key
  // queries of Input read nothing. The field itself reads this state directly.
  void SetTextFocus(const void* owner, bool focused);
  bool textFocus() const { return m_focusOwner != nullptr || m_focusAtFrameStart; }

 private:
  static bool Valid(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT; }
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  void ApplyMouse(const InputEvent& event);
  void ApplyTouch(const InputEvent& event);
  Touch* FindTouch(int fingerId);

  std::array<bool, MOUSE_BUTTON_COUNT> m_held{}, m_down{}, m_up{};
  Vector2 m_position{0.0f};
  Vector2 m_framePosition{0.0f};  // pointer position when the frame began
  std::vector<PointerStep> m_pointerSteps;
  std::bitset<KEY_CODE_COUNT> m_keys, m_keysDown, m_keysUp;
  std::string m_text;
  std::vector<Touch> m_touches;
  int m_primaryFinger = -1;  // finger that drives mouse button 0, -1 when none
  const void* m_focusOwner = nullptr;
  bool m_focusAtFrameStart = false;
};

}  // namespace engine
