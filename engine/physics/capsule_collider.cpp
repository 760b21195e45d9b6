/*
 * Keeps a capsule's centre, radius, height and axis, and turns them into a scaled shape on
 * request. Each setter stores its value first and then calls ShapeChanged, so a rebuild reads the
 * new one. Negative sizes are stored as given and lose their sign only in shape().
 */
#include "engine/physics/capsule_collider.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_content.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
  m_center = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  m_radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  m_height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  // Checked before the assignment, so a rejected value leaves the old axis in place; shape() uses
  // it to index the scale vector.
  if (value < 0 || value > 2)
    throw ArgumentOutOfRangeException("CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), got " +
                                      std::to_string(value) + ".");
  m_direction = value;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  Vector3 scale = collider_geometry::AbsScale(transform());
  float along = scale[m_direction];
  // The modulo picks the two other axes: direction 2 (Z) reads components 0 and 1.
  float across = std::max(scale[(m_direction + 1) % 3], scale[(m_direction + 2) % 3]);
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = m_center;
  s.direction = m_direction;
  s.radius = std::abs(m_radius) * across;
  // Radius 0.5 and height 2 along Y under scale (3, 1, 1) give radius 1.5 and height max(2, 3) =
  // 3, a sphere.
  s.height = std::max(std::abs(m_height) * along, 2.0f * s.radius);
  return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider, "CapsuleCollider",
                          [](engine::TypeBuilder<engine::CapsuleCollider>& t) {
  using engine::CapsuleCollider;
  auto setRadius = [](CapsuleCollider& c, float v) { c.SetRadius(v); };
  auto setHeight = [](CapsuleCollider& c, float v) { c.SetHeight(v); };
  auto setDirection = [](CapsuleCollider& c, int v) { c.SetDirection(v); };
  t.Base<engine::Collider>()
      .Setter("center", [](CapsuleCollider& c, engine::Vector3 v) { c.SetCenter(v); })
      .Setter<decltype(setRadius), float>("radius", setRadius, engine::physics_content::NonNegative())
      .Setter<decltype(setHeight), float>("height", setHeight, engine::physics_content::NonNegative())
      .Setter<decltype(setDirection), int>("direction", setDirection, engine::physics_content::Axis());
});
