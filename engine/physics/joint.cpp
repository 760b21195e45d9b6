/*
 * Enabling a joint hands it to its world's physics scene and disabling takes it back; the
 * constraint itself lives in the scene's record.
 */
#include "engine/physics/joint.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

// An enabled joint can have a record but no constraint, so both are checked.
bool Joint::isActive() const { return m_record && m_record->constraint != nullptr; }

Vector3 Joint::WorldAnchor() const { return transform().TransformPoint(anchor); }

void Joint::OnEnable() {
  m_system = &PhysicsSystem::Of(world());
  m_system->scene().AddJoint(*this);
}

void Joint::OnDisable() {
  // Null until the first OnEnable, so an earlier disable does nothing.
  if (m_system) m_system->scene().RemoveJoint(*this);
}

}  // namespace engine

#include "engine/content/type_registry.h"
#include "engine/physics/rigidbody.h"

ENGINE_REGISTER_COMPONENT(engine::Joint, "Joint", [](engine::TypeBuilder<engine::Joint>& t) {
  using engine::Joint;
  t.Field("connectedBody", &Joint::connectedBody)
      .Field("anchor", &Joint::anchor)
      .Field("swingLimit", &Joint::swingLimit)
      .Field("twistLimit", &Joint::twistLimit);
});
