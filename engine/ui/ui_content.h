#pragma once
// Content values of UI types that other modules' fields can hold: a Sprite is written as its shape name
// ("star", "revolver_cylinder"). Include this next to engine/content/type_registry.h where such a field is
// declared.
#include "engine/content/type_registry.h"
#include "engine/ui/sprite.h"

namespace engine {

bool ParsePlain(const Json& j, Sprite& out, PlainError& e);

}  // namespace engine
