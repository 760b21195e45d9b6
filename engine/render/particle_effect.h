#pragma once
// Bursts of coloured square billboards. A play cycle lasts `duration` seconds: `burstCount` particles leave at
// its start and `rateOverTime` per second during it; a looping effect starts the next cycle at once. Particles
// leave the object's position (within `shapeRadius`) in directions inside a cone of `spreadAngle` degrees
// around its +Z (180: all round), live `startLifetime` seconds in world space, fall with `gravityModifier`
// times 9.81 m/s^2, slow down by `drag` (their speed falls by the factor e^-drag each second: feathers drift,
// smoke lingers) and blend their colour and size from the start to the end values over their life.
// Particles may differ from one another: each starts at its own blend of `startColor` and `startColorB` (when
// that is given) and its own size within `sizeVariation`; each is a rectangle `aspect` times as tall as it is
// wide, turned at random in the view plane and spinning at up to `spinSpeed` degrees a second either way (shards,
// splinters, feathers). Randomness is drawn only for the features an effect uses.
//
// States follow the usual engine meaning: Play starts a cycle (a playing effect goes on undisturbed); Stop
// ends emission and, unless asked to clear, lets live particles finish. isPlaying is true from Play until Stop,
// or for a non-looping effect until its cycle is over and its last particle has died.
// Each effect draws from its own random sequence, so effects never change the game's random numbers.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/drawable.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
  float sizeScale = 1;  // this particle's share of the effect's size
  float colorBlend = 0;  // 0: startColor, 1: startColorB
  float angle = 0;      // radians, in the view plane
  float spin = 0;       // radians per second
};

class ParticleEffect final : public Component, public Drawable, public Simulated {
 public:
  float duration = 1.0f;  // seconds of one cycle
  bool loop = false;
  bool playOnAwake = true;  // plays whenever the component is enabled
  int burstCount = 20;
  float rateOverTime = 0;   // particles per second during a cycle
  float startLifetime = 0.6f;
  float startSpeed = 4.0f;       // world units per second
  float speedVariation = 0.3f;   // each particle's speed is startSpeed times 1 +- this
  float startSize = 0.15f;       // world units
  float endSize = 0.05f;
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  // A second start colour: each particle starts somewhere between the two. Absent: all start at startColor.
  void SetStartColorB(const Color& color) {
    m_startColorB = color;
    m_hasStartColorB = true;
  }
  bool hasStartColorB() const { return m_hasStartColorB; }
  float gravityModifier = 0;
  float drag = 0;            // per second
  float sizeVariation = 0;   // each particle's size is the effect's times 1 +- this
  float aspect = 1;          // height over width of each particle
  float spinSpeed = 0;       // degrees per second, the fastest spin either way
  float spreadAngle = 30.0f;  // degrees from +Z
  float shapeRadius = 0;      // world units
  int maxParticles = 500;
  uint32_t randomSeed = 0;    // 0: taken from the object's id

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return m_playing; }
  bool isEmitting() const { return m_playing && m_emitting; }
  bool isStopped() const { return !m_playing && m_particles.empty(); }
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  int particleCount() const { return static_cast<int>(m_particles.size()); }
  const std::vector<Particle>& particles() const { return m_particles; }
  float time() const { return m_time; }  // seconds into the current cycle

  Bounds bounds() const;
  // Colour and size of a particle at its age.
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Simulate(float deltaTime, double gameTime) override;
  const Component& drawableComponent() const override { return *this; }
  void AppendTo(RenderQueue& queue) const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleEffect*> Family(bool withChildren);
  void Emit(int count);
  float NextRandom();  // 0..1

  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_burstDue = false;
  float m_time = 0;
  float m_rateCarry = 0;  // fraction of a particle owed by the rate
  uint32_t m_rng = 0;
  Color m_startColorB = Color::White();
  bool m_hasStartColorB = false;
};

}  // namespace engine
