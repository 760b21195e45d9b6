/*
 * Turns SDL events into engine input events and holds them until the next Poll. HandleEvent
 * filters and translates each event, converts positions with the size of the window it came from,
 * and appends to the queue, so the order of arrival is kept. Fingers get small ids that live from
 * touch down to touch up. A true result means the event was consumed, which includes input that
 * was recognised but deliberately dropped.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL.h>

namespace engine {
namespace {

// The three ranges depend on both SDL and KeyCode numbering these keys consecutively: SDLK_c is 2
// past SDLK_a and so becomes C. Unlisted keys give None, which HandleEvent does not queue.
KeyCode TranslateKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: return KeyCode::None;
  }
}

// The defaults of 1 keep the scale at 1 and avoid a division by zero when no window is found.
struct WindowSize {
  float pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;
};

WindowSize SizeOf(Uint32 windowId) {
  WindowSize s;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  // An event's window id may not resolve to a window, so the one under the mouse stands in.
  if (!window) window = SDL_GetMouseFocus();
  if (!window) return s;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  // A missing pixel size falls back to the size in points, which means a scale of 1.
  if (w > 0 && h > 0) s = {float(w), float(h), pw > 0 ? float(pw) : float(w), ph > 0 ? float(ph) : float(h)};
  return s;
}

// SDL mouse positions are window points from the top-left; ours are pixels from the bottom-left.
Vector2 FromWindowPoints(Uint32 windowId, int x, int y) {
  // With a window of 400x300 points and 800x600 pixels the scale is 2, so the point (100, 50)
  // becomes (200, 600 - 100) = (200, 500).
  WindowSize s = SizeOf(windowId);
  float sx = s.pixelsW / s.pointsW, sy = s.pixelsH / s.pointsH;
  return Vector2(float(x) * sx, s.pixelsH - float(y) * sy);
}

// Touch positions are 0..1 across the window from the top-left.
Vector2 FromNormalised(Uint32 windowId, float x, float y) {
  WindowSize s = SizeOf(windowId);
  // On a window 600 pixels high, y = 0.25 lies a quarter down from the top and becomes 450.
  return Vector2(x * s.pixelsW, (1.0f - y) * s.pixelsH);
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Extra
// buttons give -1 and are dropped by the caller.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Only a finger going down may allocate an id. A move or release of an unknown finger gets -1 and
// is swallowed, so no touch starts halfway through.
int SdlInputBackend::FingerIndex(int64_t sdlFinger, bool allocate) {
  if (auto it = m_fingers.find(sdlFinger); it != m_fingers.end()) return it->second;
  if (!allocate) return -1;
  auto inUse = [&](int candidate) {
    for (const auto& entry : m_fingers)
      if (entry.second == candidate) return true;
    return false;
  };
  // Takes the lowest free id: with 0 and 1 down, lifting 0 lets the next finger have 0 again while
  // 1 keeps its own.
  int id = 0;
  while (inUse(id)) ++id;
  m_fingers[sdlFinger] = id;
  return id;
}

bool SdlInputBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Returns true although nothing is queued, so the duplicate does not reach the caller as an
      // unhandled event.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      m_queue.push_back(InputEvent::Pointer(InputEventType::PointerMove, FromWindowPoints(e.motion.windowID, e.motion.x, e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = MouseButtonIndex(e.button.button);
      if (button < 0) return true;
      auto type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
      m_queue.push_back(InputEvent::Pointer(type, FromWindowPoints(e.button.windowID, e.button.x, e.button.y), button));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int finger = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) return true;
      auto type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                  : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                           : InputEventType::PointerMove;
      m_queue.push_back(InputEvent::Touch(type, finger, FromNormalised(e.tfinger.windowID, e.tfinger.x, e.tfinger.y)));
      // The id is freed only after the release has been queued with it; until then later events of
      // this finger must find the same id.
      if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      KeyCode key = TranslateKey(e.key.keysym.sym);
      if (key != KeyCode::None)
        m_queue.push_back(InputEvent::Key(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key));
      return true;
    }
    case SDL_TEXTINPUT: m_queue.push_back(InputEvent::Typed(e.text.text)); return true;
    default: return false;
  }
}

// Loops until SDL's queue is empty. With no `other` set, events that are not input are discarded.
void SdlInputBackend::PumpEvents(const std::function<void(const SDL_Event&)>& other) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!HandleEvent(e) && other) other(e);
}

// Appends to `out` without clearing it, then empties the queue so that each event is delivered
// once.
void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), m_queue.begin(), m_queue.end());
  m_queue.clear();
}

}  // namespace engine
