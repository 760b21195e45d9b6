#pragma once
// Checked readers for the physics components' content fields, so a bad mass or a negative size is a load
// error naming the file and field rather than a body that misbehaves at run time.
#include "engine/content/type_registry.h"

namespace engine::physics_content {

Converter<float> Positive();     // > 0
Converter<float> NonNegative();  // >= 0
Converter<Vector3> NonNegativeVector();
Converter<int> Axis();           // 0, 1 or 2, or "X", "Y", "Z"

}  // namespace engine::physics_content
