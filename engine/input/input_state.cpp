/*
 * Folds input events into state that stays readable until the next frame opens. BeginFrame clears
 * the one-frame latches and ages the touches; Apply then sends each event to the key sets, the
 * typed text, ApplyMouse or ApplyTouch. The primary finger's events are also passed on to
 * ApplyMouse as button 0, so mouse readers follow that finger too. Held buttons and keys carry
 * over between frames.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
  m_down.fill(false);
  m_up.fill(false);
  m_keysDown.reset();
  m_keysUp.reset();
  m_text.clear();
  m_framePosition = m_position;
  m_pointerSteps.clear();
  m_focusAtFrameStart = m_focusOwner != nullptr;
  // Must run before the phases advance: a tap marked endsNextFrame turns Ended below and has to
  // stay readable for this whole frame.
  std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : m_touches) {
    t.phase = t.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
    t.endsNextFrame = false;
    t.deltaPosition = Vector2(0.0f);
  }
}

void InputState::Reset() { *this = InputState(); }

void InputState::SetTextFocus(const void* owner, bool focused) {
  // Only the current owner can give focus up, so a late release from a field that has already been
  // replaced changes nothing.
  if (focused) m_focusOwner = owner;
  else if (m_focusOwner == owner) m_focusOwner = nullptr;
}

void InputState::Apply(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
      if (event.source == PointerSource::Touch) ApplyTouch(event);
      else ApplyMouse(event);
      break;
    case InputEventType::KeyDown:
      if (event.key == KeyCode::None || m_keys.test(Index(event.key))) break;  // auto-repeat is not a press
      m_keys.set(Index(event.key));
      m_keysDown.set(Index(event.key));
      break;
    case InputEventType::KeyUp:
      if (event.key == KeyCode::None || !m_keys.test(Index(event.key))) break;
      m_keys.reset(Index(event.key));
      m_keysUp.set(Index(event.key));
      break;
    case InputEventType::Text: m_text += event.text; break;
  }
}

void InputState::ApplyMouse(const InputEvent& event) {
  const bool moved = event.position != m_position;
  m_position = event.position;
  // Stays PointerMove when a press or release has no effect; such an event leaves a step only if
  // the position changed.
  InputEventType took = InputEventType::PointerMove;
  if (Valid(event.button)) {
    auto b = static_cast<size_t>(event.button);
    if (event.type == InputEventType::PointerDown && !m_held[b]) {
      m_held[b] = true;
      m_down[b] = true;
      took = InputEventType::PointerDown;
    } else if (event.type == InputEventType::PointerUp && m_held[b]) {
      m_held[b] = false;
      m_up[b] = true;
      took = InputEventType::PointerUp;
    }
  }
  if (took != InputEventType::PointerMove || moved) m_pointerSteps.push_back(PointerStep{took, event.position, event.button});
}

Touch* InputState::FindTouch(int fingerId) {
  // Lifted touches stay listed until a later BeginFrame; skipping them lets the same finger id
  // start a new touch within the frame.
  for (Touch& t : m_touches)
    if (t.fingerId == fingerId && !t.endsNextFrame && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

void InputState::ApplyTouch(const InputEvent& event) {
  Touch* touch = FindTouch(event.fingerId);
  switch (event.type) {
    case InputEventType::PointerDown:
      if (touch) break;
      m_touches.push_back(Touch{event.fingerId, event.position, Vector2(0.0f), TouchPhase::Began});
      if (m_primaryFinger < 0) m_primaryFinger = event.fingerId;
      break;
    case InputEventType::PointerMove:
      if (!touch) return;
      // Moves add up over the frame: x going 10, 15, 12 gives 5 - 3 = 2.
      touch->deltaPosition += event.position - touch->position;
      touch->position = event.position;
      if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      break;
    case InputEventType::PointerUp:
      if (!touch) return;
      touch->deltaPosition += event.position - touch->position;
      touch->position = event.position;
      if (touch->phase == TouchPhase::Began) touch->endsNextFrame = true;
      else touch->phase = TouchPhase::Ended;
      break;
    default: return;
  }
  if (event.fingerId != m_primaryFinger) return;
  InputEvent asMouse = event;
  asMouse.source = PointerSource::Mouse;
  asMouse.button = 0;
  ApplyMouse(asMouse);
  // Fingers still down do not take over; the next one to go down becomes primary.
  if (event.type == InputEventType::PointerUp) m_primaryFinger = -1;
}

}  // namespace engine
