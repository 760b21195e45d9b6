/*
 * Collects polygons, lines and texts as commands in drawing order, with polygon corners in one
 * shared array.
 */
#include "engine/ui/ui_draw_list.h"

#include <cmath>

namespace engine {

void UiDrawList::ClosePolygon(uint32_t first, const Color& color, bool antiAliased) {
  auto end = static_cast<uint32_t>(points.size());
  // Fewer than 3 points enclose nothing; they are taken back so that no stray points stay in the
  // array.
  if (end - first < 3) {
    points.resize(first);
    return;
  }
  UiDrawCommand c;
  c.kind = UiDrawKind::Polygon;
  c.color = color;
  c.first = first;
  c.count = end - first;
  c.antiAliased = antiAliased;
  commands.push_back(std::move(c));
}

void UiDrawList::AddLine(const Vector2& a, const Vector2& b, const Color& color, float thickness) {
  UiDrawCommand c;
  c.kind = UiDrawKind::Line;
  c.color = color;
  c.a = a;
  c.b = b;
  c.thickness = thickness;
  commands.push_back(std::move(c));
}

// Fill the command in before adding another: growing the vector may move it and leave the
// reference dangling.
UiDrawCommand& UiDrawList::AddText() {
  commands.emplace_back();
  commands.back().kind = UiDrawKind::Text;
  return commands.back();
}

float UiDrawList::PolygonArea(const UiDrawCommand& c) const {
  if (c.kind != UiDrawKind::Polygon) return 0.0f;
  const Vector2* p = PolygonPoints(c);
  float twice = 0.0f;
  for (uint32_t i = 0; i < c.count; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % c.count];
    twice += u.x * v.y - v.x * u.y;
  }
  // A 4 x 3 rectangle sums to 24 and gives 12, whichever way round its corners run.
  return std::fabs(twice) * 0.5f;
}

}  // namespace engine
