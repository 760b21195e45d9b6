/*
 * Draws random numbers, directions and rotations from one shared Mersenne Twister. Each draw
 * advances the same sequence, so an extra call anywhere shifts the results that follow. The sphere
 * and circle samplers redraw until a point fits, so they use up a varying number of draws.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
// Seeding with 0 matches the initial s_seed, so Seed() is right even before InitState.
std::mt19937& Engine() {
  static std::mt19937 engine(0u);
  return engine;
}
// Uniform in [0, 1).
double Unit() { return Engine()() / 4294967296.0; }
}  // namespace

void Random::InitState(uint32_t seed) {
  s_seed = seed;
  Engine().seed(seed);
}

uint32_t Random::NextU32() { return Engine()(); }

float Random::Value() { return static_cast<float>(Engine()() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the full int range would overflow. For Range(1, 4) span is
  // 3, and a Unit() of 0.7 gives 1 + 2 = 3.
  int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
  return static_cast<int>(minInclusive + static_cast<int64_t>(Unit() * static_cast<double>(span)));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    float m = glm::length(p);
    if (m > 1e-4f) return p / m;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quat Random::RotationUniform() {
  // Shoemake's method from three uniforms.
  double u1 = Unit(), u2 = Unit() * 2 * Mathf::PI, u3 = Unit() * 2 * Mathf::PI;
  double a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                             static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3))));
}

}  // namespace engine
