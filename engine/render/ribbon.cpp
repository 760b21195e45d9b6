/*
 * Builds a camera-facing strip in two passes: first a left and a right edge position for each
 * point, then two triangles between each pair of neighbours. Neighbouring segments share their
 * edge positions, so the strip has no gaps at bends. The queue's view must be set beforehand, as
 * the camera position decides which way the strip faces.
 */
#include "engine/render/ribbon.h"

#include <algorithm>

namespace engine {

std::vector<float> PolylineFractions(const std::vector<Vector3>& points) {
  std::vector<float> f(points.size(), 0.0f);
  if (points.size() < 2) return f;
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    total += glm::length(points[i] - points[i - 1]);
    f[i] = total;
  }
  // Segments of length 1 and 3 give running sums 0, 1, 4 and fractions 0, 0.25, 1. Three points in
  // one place have no length and get 0, 0.5, 1 by index.
  for (size_t i = 0; i < f.size(); ++i) f[i] = total > 0 ? f[i] / total : float(i) / float(f.size() - 1);
  return f;
}

void AppendRibbon(RenderQueue& queue, const std::vector<RibbonPoint>& points) {
  const size_t n = points.size();
  if (n < 2) return;
  std::vector<Vector3> left(n), right(n);
  // Stands in until some point has a usable direction of its own.
  Vector3 lastSide = queue.view.up;
  for (size_t i = 0; i < n; ++i) {
    // Tangent from the neighbours; repeated points borrow the direction of the strip so far.
    Vector3 tangent = points[std::min(i + 1, n - 1)].position - points[i == 0 ? 0 : i - 1].position;
    Vector3 toCamera = queue.view.position - points[i].position;
    Vector3 side = glm::cross(tangent, toCamera);
    float len = glm::length(side);
    // The cross product vanishes when the tangent is zero or points straight at the camera;
    // dividing by its length would then spoil the vertices with NaN.
    if (len > 1e-6f) {
      side /= len;
      if (i > 0 && glm::dot(side, lastSide) < 0) side = -side;  // no twist where the line turns past the view
      lastSide = side;
    } else {
      side = lastSide;
    }
    Vector3 half = side * (points[i].width * 0.5f);
    left[i] = points[i].position - half;
    right[i] = points[i].position + half;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const Color &c0 = points[i].color, &c1 = points[i + 1].color;
    queue.effects.push_back({left[i], c0});
    queue.effects.push_back({right[i], c0});
    queue.effects.push_back({right[i + 1], c1});
    queue.effects.push_back({left[i], c0});
    queue.effects.push_back({right[i + 1], c1});
    queue.effects.push_back({left[i + 1], c1});
  }
}

}  // namespace engine
