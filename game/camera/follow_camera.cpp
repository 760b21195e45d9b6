/*
 * Copies the target's world pose onto this object, which carries the camera along as its child.
 */
#include "game/camera/follow_camera.h"

#include "engine/content/type_registry.h"

namespace Corvane::Dueling {

void FollowCamera::Follow() {
  // Without a target the object stays where it is.
  if (!Target) return;
  transform().SetPositionAndRotation(Target->position(), Target->rotation());
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::FollowCamera, "FollowCamera",
                          [](engine::TypeBuilder<Corvane::Dueling::FollowCamera>& t) {
                            t.Field("Target", &Corvane::Dueling::FollowCamera::Target);
                          });
