/*
 * Adds a small rotation to the chosen transform every frame, scaled by the frame time.
 */
#include "game/demo/spinner.h"

#include "engine/content/type_registry.h"
#include "engine/core/time.h"

namespace demo {

engine::Transform* Spinner::target() const { return m_target ? m_target.Get() : &transform(); }

void Spinner::Update() {
  engine::Transform* t = target();
  // Multiplying on the right turns the object about its own axes; 90 degrees per second over 0.5 s
  // adds 45.
  t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(m_degreesPerSecond * engine::Time::DeltaTime()));
}

}  // namespace demo

ENGINE_REGISTER_COMPONENT(demo::Spinner, "Spinner", [](engine::TypeBuilder<demo::Spinner>& t) {
  t.Field("degreesPerSecond", &demo::Spinner::m_degreesPerSecond).Field("target", &demo::Spinner::m_target);
});
