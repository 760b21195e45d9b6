/*
 * Fills one camera's draw lists. The view has to be set before anything is added, because AddMesh
 * measures depth from it and the billboards take their axes from it. Finish comes last, since a
 * transparent mesh added later would stay unsorted. Clear leaves the view and the environment as
 * they were, for the caller to overwrite.
 */
#include "engine/render/render_queue.h"

#include <cmath>

#include <algorithm>

namespace engine {

void RenderQueue::Clear() {
  opaque.clear();
  transparent.clear();
  casters.clear();
  effects.clear();
  light = LightSetup{};
}

void RenderQueue::AddMesh(const MeshDraw& draw) {
  MeshDraw d = draw;
  // Column 3 of the model matrix is its translation, so this is the depth of the object's origin:
  // 5 ahead and 3 to the side gives 5.
  d.viewDepth = glm::dot(Vector3(draw.model[3]) - view.position, view.forward);
  (d.color.a < 1.0f ? transparent : opaque).push_back(d);
}

void RenderQueue::Finish() {
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
}

void RenderQueue::AddBillboard(const Vector3& centre, float size, const Color& color) {
  Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
  Vector3 a = centre - r - u, b = centre + r - u, c = centre + r + u, d = centre - r + u;
  for (const Vector3& p : {a, b, c, a, c, d}) effects.push_back({p, color});
}

void RenderQueue::AddBillboard(const Vector3& centre, float width, float height, float angle, const Color& color) {
  // Both axes turn together: after a quarter turn r runs along view.up and u along -view.right, so
  // the width stands upright.
  const float c = std::cos(angle), s = std::sin(angle);
  Vector3 r = (view.right * c + view.up * s) * (width * 0.5f);
  Vector3 u = (view.up * c - view.right * s) * (height * 0.5f);
  Vector3 a = centre - r - u, b = centre + r - u, cc = centre + r + u, d = centre - r + u;
  for (const Vector3& p : {a, b, cc, a, cc, d}) effects.push_back({p, color});
}

}  // namespace engine
