#pragma once
#include "engine/math/math.h"

namespace engine {

// Axis-aligned box by centre and half-size.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max);
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  void Expand(float amount);
  bool Contains(const Vector3& point) const;
  bool Intersects(const Bounds& other) const;
  Vector3 ClosestPoint(const Vector3& point) const;
  // The axis-aligned box around this box after a transform matrix.
  Bounds Transformed(const Matrix4x4& m) const;
};

bool operator==(const Bounds& a, const Bounds& b);

}  // namespace engine
