/*
 * Records where a moving object has been and draws it as a ribbon. Simulate ages and drops points
 * in a queue kept oldest first; DrawnPoints reverses it and adds the live position, and both
 * bounds and AppendTo build on that list. Enabling registers the component with the render system
 * a second time, as Simulated, besides what the base class does, and disabling undoes both.
 */
#include "engine/render/trail_renderer.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/render/ribbon.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0);
  return m_points[static_cast<size_t>(index)].position;
}

// Points are pushed in time order, so expiry can stop at the first one still young enough. It runs
// before the emitting test, so a trail that has stopped emitting still shrinks away.
void TrailRenderer::Simulate(float, double gameTime) {
  while (!m_points.empty() && gameTime - m_points.front().birth >= time) m_points.pop_front();
  if (!emitting) return;
  Vector3 here = transform().position();
  // Distance is measured from the last dropped point, not the last frame: at 0.03 units a frame
  // and a spacing of 0.05, every second frame drops one.
  if (m_points.empty() || glm::length(here - m_points.back().position) >= minVertexDistance)
    m_points.push_back({here, gameTime});
}

std::vector<Vector3> TrailRenderer::DrawnPoints() const {
  std::vector<Vector3> out;
  out.reserve(m_points.size() + 1);
  if (emitting) {
    Vector3 here = transform().position();
    // Skipped when the object stands exactly on the newest point, which would add a segment of no
    // length.
    if (m_points.empty() || here != m_points.back().position) out.push_back(here);
  }
  for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) out.push_back(it->position);
  return out;
}

Bounds TrailRenderer::bounds() const {
  std::vector<Vector3> pts = DrawnPoints();
  // With no points the box starts at the object itself, so it never reads an empty list.
  Bounds b(pts.empty() ? transform().position() : pts[0], Vector3(0));
  for (const Vector3& p : pts) b.Encapsulate(p);
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

void TrailRenderer::AppendTo(RenderQueue& queue) const {
  std::vector<Vector3> pts = DrawnPoints();
  if (pts.size() < 2 || !queue.view.frustum.Intersects(bounds())) return;
  std::vector<float> f = PolylineFractions(pts);
  std::vector<RibbonPoint> ribbon(pts.size());
  // Fractions run from the newest point, so widths of 0.1 to 0 give 0.05 halfway along the trail's
  // length.
  for (size_t i = 0; i < pts.size(); ++i)
    ribbon[i] = {pts[i], Mathf::LerpUnclamped(startWidth, endWidth, f[i]), colorGradient.Evaluate(f[i])};
  AppendRibbon(queue, ribbon);
}

void TrailRenderer::OnEnable() {
  Clear();
  Renderer::OnEnable();
  RenderSystem::Of(world()).Add(static_cast<Simulated&>(*this));
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  // Looks the system up without Of, which would add one to a world that has none.
  if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(static_cast<Simulated&>(*this));
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::TrailRenderer, "TrailRenderer", [](engine::TypeBuilder<engine::TrailRenderer>& t) {
  t.Field("time", &engine::TrailRenderer::time)
      .Field("startWidth", &engine::TrailRenderer::startWidth)
      .Field("endWidth", &engine::TrailRenderer::endWidth)
      .Field("colorGradient", &engine::TrailRenderer::colorGradient)
      .Field("minVertexDistance", &engine::TrailRenderer::minVertexDistance)
      .Field("emitting", &engine::TrailRenderer::emitting);
});
