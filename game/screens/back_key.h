#pragma once
// Esc on a screen that leads back to the main menu: the screens check it in their per-frame step while shown.
namespace Corvane::Dueling::CanvasControllers {

bool BackKeyPressed();

}  // namespace Corvane::Dueling::CanvasControllers
