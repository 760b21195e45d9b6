/*
 * Start fixes the centre and the first target; Update then moves the object by elapsed game time
 * and asks for a new target after each cycle.
 */
#include "game/motion/wiggle.h"

#include "engine/content/type_registry.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void Wiggle::Start() {
  // Must precede PickNewTarget, which offsets the target from it.
  startPos = transform().position();
  PickNewTarget();
}

void Wiggle::PickNewTarget() {
  const float u = engine::Random::Range(-1.0f, 1.0f);
  const float v = engine::Random::Range(-1.0f, 1.0f);
  const float w = engine::Random::Range(-1.0f, 1.0f);
  toPos = startPos + engine::Vector3(u * distance.x, v * distance.y, w * distance.z);
  timeStart = engine::Time::GameTime();
}

void Wiggle::Update() {
  const float elapsed = engine::Time::GameTime() - timeStart;
  // A cycle of no length is over at once; 0 / 0 would otherwise put NaN into the position.
  const float t = speed > 0.0f ? elapsed / speed : engine::Mathf::Infinity;
  // The frame that ends a cycle only picks the next target; the object moves again on the
  // following update.
  if (t > 1.0f) {
    PickNewTarget();
    return;
  }
  const float a = curve.Evaluate(t);
  // With the linear curve, t = 0.25 blends 2 x 0.25 = 0.5, halfway out, and t = 0.75 blends (0.75
  // - 0.5) x 2 = 0.5, halfway back.
  if (t < 0.5f) transform().SetPosition(engine::Vec3::Lerp(startPos, toPos, 2.0f * a));
  else transform().SetPosition(engine::Vec3::Lerp(toPos, startPos, (a - 0.5f) * 2.0f));
}

DUEL_REGISTER_COMPONENT(Wiggle, "Wiggle", [](engine::TypeBuilder<Wiggle>& t) {
  t.Field("curve", &Wiggle::curve).Field("distance", &Wiggle::distance).Field("speed", &Wiggle::speed);
});
