#pragma once
#include "engine/math/math.h"

namespace Corvane::Controlling::Core {

class Extensions {
 public:
  // The ground-plane part of a point: (x, z).
  static engine::Vector2 CastToVector2XZ(const engine::Vector3& v) { return {v.x, v.z}; }
};

}  // namespace Corvane::Controlling::Core
