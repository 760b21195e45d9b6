/*
 * Converts between the stored centre and half-size and the corner form in which boxes are grown
 * and compared. Both Encapsulate overloads end in SetMinMax, so they grow the box from what it
 * already covers; a default box already covers the origin. Touching faces count as overlap or
 * containment.
 */
#include "engine/math/bounds.h"

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) { extents += Vector3(amount * 0.5f); }

bool Bounds::Contains(const Vector3& p) const {
  Vector3 mn = Min(), mx = Max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, Min(), Max()); }

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  Vector3 c = MultiplyPoint(m, center);
  Vector3 e(0);
  for (int axis = 0; axis < 3; ++axis) {
    // Column `axis` is where that box axis lands. Summing absolute values gives the furthest reach
    // of any corner: half-sizes of 1 turned 45 degrees about Y give about 1.414 in x and z.
    Vector3 col = Vector3(m[axis]) * extents[axis];
    e += glm::abs(col);
  }
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

}  // namespace engine
