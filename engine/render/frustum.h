#pragma once
// The six planes of a camera's view volume, for culling by world bounds.
#include <array>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace engine {

struct Frustum {
  std::array<Vector4, 6> planes{};  // xyz: unit normal pointing inside, w: offset; inside when dot(n,p)+w >= 0

  // From a view-projection matrix whose clip space is OpenGL's (-w..w on every axis).
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  bool Intersects(const Bounds& box) const;  // conservative: may say yes for a box just outside a corner
  bool Contains(const Vector3& point) const;
};

}  // namespace engine
