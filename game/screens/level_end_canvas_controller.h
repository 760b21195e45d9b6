#pragma once
// A level-end canvas that only plays its reveal and hide.
#include "game/screens/revealed_canvas_controller.h"

namespace Corvane::Dueling::CanvasControllers {

class LevelEndCanvasController : public RevealedCanvasController {};

}  // namespace Corvane::Dueling::CanvasControllers
