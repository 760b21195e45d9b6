#include "engine/physics/sphere_collider.h"

#include "engine/core/transform.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
  m_center = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  m_radius = value;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  Vector3 scale = collider_geometry::AbsScale(transform());
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = m_center;
  s.radius = std::abs(m_radius) * std::max({scale.x, scale.y, scale.z});
  return s;
}

}  // namespace engine
