#pragma once
// One seedable generator for the whole game: same seed and same input give the same game.
#include <cstdint>

#include "engine/math/math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t Seed() { return s_seed; }
  static float Value();                          // 0..1, both ends included
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // an empty range gives min
  static Vector3 OnUnitSphere();
  static Vector3 InsideUnitSphere();
  static Vector2 InsideUnitCircle();
  static Quat RotationUniform();
  static uint32_t NextU32();

 private:
  static inline uint32_t s_seed = 0;
};

}  // namespace engine
