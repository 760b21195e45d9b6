/*
 * Keeps a list of points and turns them into a coloured ribbon in the render queue. Points are
 * stored as given and converted by WorldPositions on demand, so culling and drawing both follow
 * the transform as it is at the time of the call. Content fills the same list through the setters
 * registered at the end.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/ribbon.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw ArgumentException("LineRenderer position count must not be negative (got " +
                                         std::to_string(count) + ")");
  // The sign check has to come first: -1 cast to size_t would ask for an enormous vector.
  m_positions.resize(static_cast<size_t>(count), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition index " + std::to_string(index) + " out of bounds (positionCount " +
               std::to_string(positionCount()) + ") on '" + name() + "'");
    return;
  }
  m_positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition index " + std::to_string(index) + " out of bounds (positionCount " +
               std::to_string(positionCount()) + ") on '" + name() + "'");
    return Vector3(0);
  }
  return m_positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
  // With 3 points held, 5 given positions fill all 3 and the rest are ignored; 2 given positions
  // leave the third point as it was.
  size_t n = std::min(positions.size(), m_positions.size());
  std::copy(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(n), m_positions.begin());
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return m_positions;
  std::vector<Vector3> out;
  out.reserve(m_positions.size());
  for (const Vector3& p : m_positions) out.push_back(transform().TransformPoint(p));
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> pts = WorldPositions();
  if (pts.empty()) return Bounds(transform().position(), Vector3(0));
  // Starts at the first point, not at a default box, so the world origin is not drawn into the
  // bounds of a distant line.
  Bounds b(pts[0], Vector3(0));
  for (const Vector3& p : pts) b.Encapsulate(p);
  // The strip reaches out sideways from its points. Widths in between are blended from the two
  // ends, so the larger end covers them all.
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

void LineRenderer::AppendTo(RenderQueue& queue) const {
  // A strip needs two points. One visible end is enough to draw, since alpha is blended along the
  // line.
  if (m_positions.size() < 2 || (startColor.a <= 0 && endColor.a <= 0)) return;
  if (!queue.view.frustum.Intersects(bounds())) return;
  std::vector<Vector3> pts = WorldPositions();
  // Fractions go by world length: points 0, 1 and 4 units along a straight line get 0, 0.25 and 1.
  // Widths running from 0.1 to 0.5 then give 0.2 at the middle point.
  std::vector<float> f = PolylineFractions(pts);
  std::vector<RibbonPoint> ribbon(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    ribbon[i] = {pts[i], Mathf::LerpUnclamped(startWidth, endWidth, f[i]), Color::Lerp(startColor, endColor, f[i])};
  AppendRibbon(queue, ribbon);
}

}  // namespace engine

namespace {
void SetCount(engine::LineRenderer& l, int n) { l.SetPositionCount(n); }
bool ReadCount(const engine::Json& j, int& out, std::string& error) {
  engine::PlainError e;
  if (!engine::ParsePlain(j, out, e)) {
    error = e.message;
    return false;
  }
  // Turns a negative count into a load error here, before SetPositionCount would throw on it.
  if (out < 0) error = "expected a position count of 0 or more, found " + std::to_string(out);
  return out >= 0;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(engine::LineRenderer, "LineRenderer", [](engine::TypeBuilder<engine::LineRenderer>& t) {
  // "positions" first: a "positionCount" given as well then trims or pads them.
  t.Setter("positions", [](engine::LineRenderer& l, std::vector<engine::Vector3> p) { l.AssignPositions(std::move(p)); })
      .Setter<decltype(&SetCount), int>("positionCount", &SetCount, &ReadCount)
      .Field("startColor", &engine::LineRenderer::startColor)
      .Field("endColor", &engine::LineRenderer::endColor)
      .Field("startWidth", &engine::LineRenderer::startWidth)
      .Field("endWidth", &engine::LineRenderer::endWidth)
      .Field("useWorldSpace", &engine::LineRenderer::useWorldSpace);
});
