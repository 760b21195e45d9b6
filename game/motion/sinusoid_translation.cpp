/*
 * Start turns Displacement into world axes once; Update then adds a sine-weighted step to the
 * object's current position, so movement by other code is kept rather than overwritten.
 */
#include "game/motion/sinusoid_translation.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {
constexpr float START_PHASE = 1.5707964f;  // pi / 2
constexpr float PHASE_SPEED = 3.0f;        // radians per second
}  // namespace

void SinusoidTranslation::Start() {
  TimePassed = START_PHASE;
  // Overwrites the field itself, so a second Start would rotate it again.
  Displacement = transform().rotation() * Displacement;
}

void SinusoidTranslation::Update() {
  TimePassed += engine::Time::DeltaTime() * PHASE_SPEED;
  transform().SetPosition(transform().position() + Displacement * std::sin(TimePassed));
}

ENGINE_REGISTER_COMPONENT(SinusoidTranslation, "SinusoidTranslation", [](engine::TypeBuilder<SinusoidTranslation>& t) {
  t.Field("Displacement", &SinusoidTranslation::Displacement);
});
