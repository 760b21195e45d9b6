#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vector4& p : f.planes) {
    float len = glm::length(Vector3(p));
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    Vector3 n(p);
    // The box corner farthest along the plane's inside direction.
    float reach = glm::dot(glm::abs(n), box.extents);
    if (glm::dot(n, box.center) + p.w + reach < 0) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& point) const {
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), point) + p.w < 0) return false;
  return true;
}

}  // namespace engine
