/*
 * Turns the object about its own z axis in LateUpdate, scaling the angle by frame time so the
 * speed holds at any frame rate.
 */
#include "game/motion/time_driven_rotater.h"

#include "engine/content/type_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void TimeDrivenRotater::LateUpdate() {
  transform().Rotate({0.0f, 0.0f, RotationSpeed * engine::Time::DeltaTime()}, engine::Space::Self);
}

ENGINE_REGISTER_COMPONENT(TimeDrivenRotater, "TimeDrivenRotater", [](engine::TypeBuilder<TimeDrivenRotater>& t) {
  t.Field("RotationSpeed", &TimeDrivenRotater::RotationSpeed);
});
