#pragma once
// A ribbon left behind by a moving object. While emitting, a point is dropped whenever the object has moved
// `minVertexDistance` from the last one, and the newest end follows the object; every point fades out of the
// trail `time` seconds (game time) after it was dropped. Colour and width run from the newest end (gradient
// time 0, startWidth) to the oldest (gradient time 1, endWidth). Enabling the component starts a fresh trail,
// so an object switched off and moved does not streak across the screen when it comes back.
#include <deque>

#include "engine/math/gradient.h"
#include "engine/math/math.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer final : public Renderer, public Simulated {
 public:
  float time = 0.5f;               // seconds a point lives
  float startWidth = 0.1f;         // at the object
  float endWidth = 0.0f;           // at the oldest point
  Gradient colorGradient;          // default: white
  float minVertexDistance = 0.05f;  // world units between dropped points
  bool emitting = true;

  void Clear() { m_points.clear(); }
  int positionCount() const { return static_cast<int>(m_points.size()); }  // dropped points, oldest first
  Vector3 GetPosition(int index) const;

  Bounds bounds() const override;
  void AppendTo(RenderQueue& queue) const override;
  void Simulate(float deltaTime, double gameTime) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Point {
    Vector3 position;
    double birth;  // game time
  };
  std::vector<Vector3> DrawnPoints() const;  // newest first, the live end included while emitting

  std::deque<Point> m_points;
};

}  // namespace engine
