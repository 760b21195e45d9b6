/*
 * Ties a collider component to its world's physics scene. OnEnable finds the system and adds the
 * collider, OnDisable removes it, and the destructor removes one that still has a record. Changes
 * to the shape or trigger flag reach the scene through ShapeChanged, which does nothing without a
 * record.
 */
#include "engine/physics/collider.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (m_record && m_system) m_system->scene().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (m_isTrigger == value) return;
  m_isTrigger = value;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (m_record && m_system) m_system->scene().ColliderChanged(*this);
}

Bounds Collider::bounds() const {
  return collider_geometry::WorldBounds(collider_geometry::Place(shape(), transform()));
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!m_record || !m_system) return nullptr;
  // While the record still needs placement its stored body is not used; the scene looks up the
  // attachment instead.
  const physics_internal::BodyRecord* body =
      m_record->needsPlacement ? m_system->scene().FindAttachment(*this) : m_record->body;
  return body ? body->rigidbody : nullptr;
}

void Collider::OnEnable() {
  m_system = &PhysicsSystem::Of(world());
  m_system->scene().AddCollider(*this);
}

void Collider::OnDisable() {
  if (m_system) m_system->scene().RemoveCollider(*this);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Collider, "Collider", [](engine::TypeBuilder<engine::Collider>& t) {
  t.Setter("isTrigger", [](engine::Collider& c, bool v) { c.SetIsTrigger(v); });
});
