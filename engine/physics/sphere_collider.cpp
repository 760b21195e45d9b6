/*
 * Keeps a sphere's centre and radius as given, calls ShapeChanged after each set, and works out
 * the scaled shape afresh from the transform whenever shape() is called.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_content.h"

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
  // SetRadius accepts any sign, so the magnitude is taken here: radius -0.5 under scale (1, 3, 2)
  // gives 1.5. The centre is passed on unscaled.
  s.radius = std::abs(m_radius) * std::max({scale.x, scale.y, scale.z});
  return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SphereCollider, "SphereCollider", [](engine::TypeBuilder<engine::SphereCollider>& t) {
  using engine::SphereCollider;
  auto setRadius = [](SphereCollider& c, float v) { c.SetRadius(v); };
  t.Base<engine::Collider>()
      .Setter("center", [](SphereCollider& c, engine::Vector3 v) { c.SetCenter(v); })
      .Setter<decltype(setRadius), float>("radius", setRadius, engine::physics_content::NonNegative());
});
