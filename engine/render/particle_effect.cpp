/*
 * Simulates short-lived particles on the CPU and queues each one as a billboard. Play only sets
 * flags; the next Simulate moves and removes old particles, then emits the burst and whatever the
 * rate owes. Drawing reads the particle list as that step left it. Enabling seeds the random
 * sequence and registers the effect both for drawing and for simulation, and disabling clears it
 * and undoes both registrations.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

// A float field that must be finite and at least (or above) `low`, so a negative drag or a flat particle is a
// load error naming the field rather than particles that race away or vanish.
Converter<float> AtLeast(float low, bool strict) {
  return [low, strict](const Json& j, float& out, std::string& error) {
    PlainError e;
    float v = 0;
    if (!ParsePlain(j, v, e)) {
      error = e.message;
      return false;
    }
    // The finite test is needed on its own: NaN compares false with everything and would pass the
    // range test. With low 0, the strict form refuses 0 and the other accepts it.
    if (!std::isfinite(v) || (strict ? v <= low : v < low)) {
      error = std::string("expected a number ") + (strict ? "greater than " : "of at least ") + fmt::format("{}", low) +
              ", found " + j.dump();
      return false;
    }
    out = v;
    return true;
  };
}
}  // namespace

std::vector<ParticleEffect*> ParticleEffect::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleEffect>(true);
}

void ParticleEffect::Play(bool withChildren) {
  for (ParticleEffect* e : Family(withChildren)) {
    // Only an effect that is still emitting is skipped. One that has finished emitting but has
    // live particles starts a new cycle and keeps them.
    if (e->m_playing && e->m_emitting) continue;
    e->m_playing = e->m_emitting = true;
    e->m_time = 0;
    e->m_rateCarry = 0;
    e->m_burstDue = true;
  }
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleEffect* e : Family(withChildren)) {
    // Simulate ages particles whether or not the effect is playing, so those left here still die
    // in their time.
    e->m_playing = e->m_emitting = e->m_burstDue = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) e->m_particles.clear();
  }
}

void ParticleEffect::Clear(bool withChildren) {
  for (ParticleEffect* e : Family(withChildren)) e->m_particles.clear();
}

// The state must not be 0, because xorshift would then return 0 for ever; OnEnable sees to that.
float ParticleEffect::NextRandom() {
  // xorshift32: small, and private to this effect.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1: at most
  // 16777215 / 16777216.
  return float(m_rng >> 8) / float(1u << 24);
}

void ParticleEffect::Emit(int count) {
  const Vector3 origin = transform().position();
  const Quat rotation = transform().rotation();
  const float cosSpread = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Particles over maxParticles are dropped, not held back for a later step.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // Blending the cosine, not the angle, spreads directions evenly over the cone's cap. A spread
    // of 180 gives cosines from -1 to 1, the whole sphere; a spread of 0 gives 1, straight along
    // +Z.
    float cosTheta = Mathf::LerpUnclamped(cosSpread, 1.0f, NextRandom());
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * Mathf::PI * NextRandom();
    Vector3 dir = rotation * Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle p;
    p.position = origin;
    if (shapeRadius > 0) {
      Vector3 offset(NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1);
      p.position += offset * shapeRadius;
    }
    // A startSpeed of 4 with a variation of 0.3 gives speeds from 2.8 to 5.2.
    p.velocity = dir * (startSpeed * (1.0f + speedVariation * (NextRandom() * 2.0f - 1.0f)));
    // ColorAt and SizeAt divide by the lifetime, so it must stay above 0.
    p.lifetime = std::max(startLifetime, 1e-3f);
    // The order and number of draws decide what a given randomSeed looks like; a new unconditional
    // draw would change every seeded effect.
    if (sizeVariation > 0) p.sizeScale = std::max(0.0f, 1.0f + sizeVariation * (NextRandom() * 2.0f - 1.0f));
    if (m_hasStartColorB) p.colorBlend = NextRandom();
    if (aspect != 1.0f || spinSpeed != 0.0f) p.angle = 2.0f * Mathf::PI * NextRandom();
    if (spinSpeed != 0.0f) p.spin = spinSpeed * Mathf::Deg2Rad * (NextRandom() * 2.0f - 1.0f);
    m_particles.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt, double) {
  if (dt < 0) dt = 0;
  const Vector3 fall(0, -kGravity * gravityModifier * dt, 0);
  // The exponential makes drag independent of the step length: with drag 1, two steps of 0.5 s
  // slow by about 0.607 each, together the 0.368 of a single 1 s step.
  const float slowing = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity = (p.velocity + fall) * slowing;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  // Runs before emission, so the places of dead particles are free again under maxParticles. New
  // particles first move in the next step.
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (m_playing && m_emitting) {
    if (m_burstDue) {
      Emit(burstCount);
      m_burstDue = false;
    }
    float cycle = std::max(duration, 1e-3f);
    // Only the part of the step inside the cycle earns particles: at 0.9 s of a 1 s cycle, a step
    // of 0.2 s counts as 0.1 s.
    float active = std::min(dt, std::max(0.0f, cycle - m_time));
    // The carry keeps low rates exact across short steps: 15 per second over 0.1 s makes 1.5, so 1
    // leaves and 0.5 waits; the next step reaches 2 and emits 2.
    m_rateCarry += std::max(rateOverTime, 0.0f) * active;
    int due = static_cast<int>(m_rateCarry);
    m_rateCarry -= float(due);
    Emit(due);
    m_time += dt;
    if (m_time >= cycle) {
      if (loop) {
        // Keeps the time that ran past the end, so 1.1 s in a 1 s cycle becomes 0.1 s. The new
        // cycle's burst leaves in the next step.
        m_time = std::fmod(m_time, cycle);
        m_burstDue = true;
      } else {
        m_emitting = false;
      }
    }
  }
  // Checked after emission, so a one-shot effect whose burst has just left still counts as
  // playing.
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

Color ParticleEffect::ColorAt(const Particle& p) const {
  const Color start = m_hasStartColorB ? Color::Lerp(startColor, m_startColorB, p.colorBlend) : startColor;
  return Color::Lerp(start, endColor, p.age / p.lifetime);
}
float ParticleEffect::SizeAt(const Particle& p) const {
  return Mathf::Lerp(startSize, endSize, p.age / p.lifetime) * p.sizeScale;
}

Bounds ParticleEffect::bounds() const {
  if (m_particles.empty()) return Bounds(transform().position(), Vector3(0));
  Bounds b(m_particles[0].position, Vector3(0));
  for (const Particle& p : m_particles) b.Encapsulate(p.position);
  // Pads by the largest particle possible: sizes up to 0.15 with variation 0.5 and aspect 2 give
  // 0.15 * 1.5 * 2 = 0.45.
  b.Expand(std::max(startSize, endSize) * (1.0f + std::max(sizeVariation, 0.0f)) * std::max(aspect, 1.0f));
  return b;
}

void ParticleEffect::AppendTo(RenderQueue& queue) const {
  if (m_particles.empty() || !queue.view.frustum.Intersects(bounds())) return;
  const bool shaped = aspect != 1.0f || spinSpeed != 0.0f;
  for (const Particle& p : m_particles) {
    if (shaped) queue.AddBillboard(p.position, SizeAt(p), SizeAt(p) * aspect, p.angle, ColorAt(p));
    else queue.AddBillboard(p.position, SizeAt(p), ColorAt(p));
  }
}

void ParticleEffect::OnEnable() {
  // Seeded once; enabling again continues the sequence and does not repeat it.
  if (m_rng == 0) {
    m_rng = randomSeed != 0 ? randomSeed : Id().index * 2654435761u + Id().generation;
    if (m_rng == 0) m_rng = 0x9E3779B9u;
  }
  RenderSystem& system = RenderSystem::Of(world());
  // The casts choose which base, and so which Add, is meant; both registrations are needed.
  system.Add(static_cast<Drawable&>(*this));
  system.Add(static_cast<Simulated&>(*this));
  if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
  // Clearing the flags matters as well as the particles: Play skips an effect that still counts as
  // emitting, so enabling it again would not restart it.
  Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  if (auto* s = world().GetSystem<RenderSystem>()) {
    s->Remove(static_cast<Drawable&>(*this));
    s->Remove(static_cast<Simulated&>(*this));
  }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleEffect, "ParticleEffect", [](engine::TypeBuilder<engine::ParticleEffect>& t) {
  using P = engine::ParticleEffect;
  // startColorB goes through a setter because giving it also switches the second colour on. A
  // negative randomSeed wraps to a large unsigned value and still works as a seed.
  t.Field("duration", &P::duration)
      .Field("loop", &P::loop)
      .Field("playOnAwake", &P::playOnAwake)
      .Field("burstCount", &P::burstCount)
      .Field("rateOverTime", &P::rateOverTime)
      .Field("startLifetime", &P::startLifetime)
      .Field("startSpeed", &P::startSpeed)
      .Field("speedVariation", &P::speedVariation)
      .Field("startSize", &P::startSize)
      .Field("endSize", &P::endSize)
      .Field("startColor", &P::startColor)
      .Field("endColor", &P::endColor)
      .Field("gravityModifier", &P::gravityModifier)
      .Field("drag", &P::drag, engine::AtLeast(0, false))
      .Field("sizeVariation", &P::sizeVariation, engine::AtLeast(0, false))
      .Field("aspect", &P::aspect, engine::AtLeast(0, true))
      .Field("spinSpeed", &P::spinSpeed)
      .Setter("startColorB", [](P& p, engine::Color c) { p.SetStartColorB(c); })
      .Field("spreadAngle", &P::spreadAngle)
      .Field("shapeRadius", &P::shapeRadius)
      .Field("maxParticles", &P::maxParticles)
      .Setter("randomSeed", [](P& p, int seed) { p.randomSeed = static_cast<uint32_t>(seed); });
});
