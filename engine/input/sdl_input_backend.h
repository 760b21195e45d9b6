#pragma once
// Input from an SDL window: mouse buttons and motion, touch fingers (the first finger also acts as mouse
// button 0), keys (auto-repeat ignored) and typed text. Positions are turned into pixels with the origin at
// the bottom-left corner. SDL's own mouse events synthesised from touches are dropped, since fingers are
// mapped here already.
//
// The windowed runner owns the SDL event loop: it hands every event to HandleEvent, which queues the input
// ones for the next Poll and returns false for the rest (window, quit). PumpEvents does the loop itself for
// programs with nothing else to listen for.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/input/input_backend.h"

union SDL_Event;

namespace engine {

class SdlInputBackend final : public InputBackend {
 public:
  // True when the event was input (and is queued for the next Poll).
  bool HandleEvent(const SDL_Event& event);
  // Drains SDL's queue through HandleEvent; events that are not input go to `other` when given.
  void PumpEvents(const std::function<void(const SDL_Event&)>& other = {});

  void Poll(std::vector<InputEvent>& out) override;

 private:
  int FingerIndex(int64_t sdlFinger, bool allocate);

  std::vector<InputEvent> m_queue;
  std::unordered_map<int64_t, int> m_fingers;  // SDL finger id -> small id, smallest free first
};

}  // namespace engine
