#pragma once
// A source of raw input: the window's event queue, a script, a test. Polled once per frame at the input stage.
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends, in the order they happened, the events that belong to the frame now starting.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
