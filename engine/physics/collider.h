#pragma once
// Base of the collider components. A collider belongs to the nearest enabled Rigidbody on its object or
// above it; without one it is static (and still follows its transform when moved). Colliders take part in
// the simulation while they are enabled on an active object.
#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider_geometry.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
namespace physics_internal {
struct ColliderRecord;
class PhysicsScene;
}  // namespace physics_internal

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool value);

  // World-space box around the collider, from its transform (also while it is disabled).
  Bounds bounds() const;
  // The body this collider moves with; nullptr for a static collider or one outside the simulation.
  Rigidbody* attachedRigidbody() const;
  // True while the collider takes part in the simulation (enabled on an active object).
  bool isSimulated() const { return m_record != nullptr; }
  // The collider's shape in its object's space with the object's scale applied to the sizes.
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Subclasses call this when a size or centre changes so the simulation rebuilds the shape.
  void ShapeChanged();

 private:
  friend class physics_internal::PhysicsScene;
  bool m_isTrigger = false;
  PhysicsSystem* m_system = nullptr;
  physics_internal::ColliderRecord* m_record = nullptr;  // owned by the scene while simulated
};

}  // namespace engine
