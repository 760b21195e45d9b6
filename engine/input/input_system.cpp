/*
 * Runs the input step of a frame on the shared state; without a backend the latches still clear.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace engine {

void InputSystem::OnInput(World&) {
  InputState& state = Input::State();
  state.BeginFrame();
  if (!m_backend) return;
  m_events.clear();
  m_backend->Poll(m_events);
  for (const InputEvent& e : m_events) state.Apply(e);
}

}  // namespace engine
