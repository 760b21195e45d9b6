/*
 * Start fixes the centre and seeds the private generator, then PickNewTarget draws a target and
 * restarts the clock. Update moves the object along the line between the two and picks again once
 * the cycle is over. Start must run first, since Update measures from startPos and timeStart.
 */
#include "game/motion/wiggle.h"

#include <cstring>

#include "engine/content/type_registry.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

uint32_t Mix(uint32_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  h ^= bits + 0x9E3779B9u + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

void Wiggle::Start() {
  startPos = transform().position();
  m_rng = Mix(Mix(Mix(engine::Random::Seed() * 2654435761u + 1u, startPos.x), startPos.y), startPos.z);
  if (m_rng == 0) m_rng = 1;  // xorshift stays at 0 for good
  PickNewTarget();
}

float Wiggle::NextUniform() {
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly: 0 gives -1 and 16777215 gives 1.
  return static_cast<float>(m_rng >> 8) / static_cast<float>((1u << 24) - 1) * 2.0f - 1.0f;
}

void Wiggle::PickNewTarget() {
  const float u = NextUniform();
  const float v = NextUniform();
  const float w = NextUniform();
  toPos = startPos + engine::Vector3(u * distance.x, v * distance.y, w * distance.z);
  timeStart = engine::Time::GameTime();
}

void Wiggle::Update() {
  const float elapsed = engine::Time::GameTime() - timeStart;
  // A cycle of no length is over at once; 0 / 0 would otherwise put NaN into the position.
  const float t = speed > 0.0f ? elapsed / speed : engine::Mathf::Infinity;
  if (t > 1.0f) {
    PickNewTarget();
    return;
  }
  const float a = curve.Evaluate(t);
  // With the linear curve, t = 0.25 blends by 0.5, halfway out; t = 0.75 gives (0.75 - 0.5) x 2 =
  // 0.5, halfway back.
  if (t < 0.5f) transform().SetPosition(engine::Vec3::Lerp(startPos, toPos, 2.0f * a));
  else transform().SetPosition(engine::Vec3::Lerp(toPos, startPos, (a - 0.5f) * 2.0f));
}

ENGINE_REGISTER_COMPONENT(Wiggle, "Wiggle", [](engine::TypeBuilder<Wiggle>& t) {
  t.Field("curve", &Wiggle::curve).Field("distance", &Wiggle::distance).Field("speed", &Wiggle::speed);
});
