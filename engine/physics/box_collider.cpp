/*
 * Stores a box's centre and size, reports each change to the base class, and works out the scaled
 * half-sizes whenever shape() is called.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_content.h"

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
  // Size (2, -1, 4) under scale (1, 3, 0.5) gives half-extents (1, 1.5, 1); the centre stays
  // unscaled because the transform's matrix places it.
  s.halfExtents = glm::abs(m_size) * collider_geometry::AbsScale(transform()) * 0.5f;
  return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider", [](engine::TypeBuilder<engine::BoxCollider>& t) {
  using engine::BoxCollider;
  auto setSize = [](BoxCollider& c, engine::Vector3 v) { c.SetSize(v); };
  t.Base<engine::Collider>()
      .Setter("center", [](BoxCollider& c, engine::Vector3 v) { c.SetCenter(v); })
      .Setter<decltype(setSize), engine::Vector3>("size", setSize, engine::physics_content::NonNegativeVector());
});
