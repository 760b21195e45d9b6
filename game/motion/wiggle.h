#pragma once
// Wanders about its start position: picks a random target within `distance` along each world axis, goes out to
// it and back once per `speed` seconds, then picks the next. The half of the trip is chosen by the normalised
// time t, the blend by the curve's value at t, so a curve rising from 0 to 1 over [0, 1] gives one trip out and
// back per cycle.
//
// The targets come from a generator of its own, seeded from the game's seed and the start position when the
// wandering starts: scenery drifting on the street draws nothing from the game's generator, so a seeded duel
// plays the same with or without it, and the same seed still gives the same drift.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/math.h"

class Wiggle : public engine::Component {
 public:
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // over normalised time
  engine::Vector3 distance{0.0f};  // largest offset along each world axis
  float speed = 1.0f;              // seconds per out-and-back cycle; 0 or less never leaves the start
  engine::Vector3 startPos{0.0f};  // runtime
  engine::Vector3 toPos{0.0f};     // runtime
  float timeStart = 0.0f;          // runtime, game time

  void Start() override;
  void Update() override;

 private:
  void PickNewTarget();
  float NextUniform();  // -1..1

  uint32_t m_rng = 1;
};
