/*
 * Asks the engine's input for an Escape press, keeping no state itself.
 */
#include "game/screens/back_key.h"

#include "engine/input/input.h"

namespace Corvane::Dueling::CanvasControllers {

bool BackKeyPressed() { return engine::Input::GetKeyDown(engine::KeyCode::Escape); }

}  // namespace Corvane::Dueling::CanvasControllers
