/*
 * Owns the single input state behind the static Input calls, built on first use, and hands out
 * touches by checked index, returning a copy of each.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/core/errors.h"

namespace engine {

InputState& Input::State() {
  static InputState state;
  return state;
}

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches();
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw ArgumentOutOfRangeException("Touch index " + std::to_string(index) + " is out of range (touchCount " +
                                      std::to_string(touches.size()) + ")");
  return touches[static_cast<size_t>(index)];
}

}  // namespace engine
