#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
  m_center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  m_size = value;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = m_center;
  s.halfExtents = glm::abs(m_size) * collider_geometry::AbsScale(transform()) * 0.5f;
  return s;
}

}  // namespace engine
