#pragma once
// The screens' animated reveal: an integer parameter of the animator (1 shown, 0 hidden) drives the animator's
// object in and out. The object is switched on and off at once with the parameter, so a hidden part of a screen
// is never a pointer target; an animator without that parameter (or without a controller) only switches.
#include <string>

namespace engine {
class Animator;
}

namespace Corvane::Dueling::CanvasControllers {

void SetReveal(engine::Animator* animator, const std::string& parameter, int value);
// Whether the animator's object is active in the scene (a hide only applies to a shown part).
bool IsRevealObjectActive(const engine::Animator* animator);

}  // namespace Corvane::Dueling::CanvasControllers
