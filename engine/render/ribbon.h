#pragma once
// A strip through a polyline that always turns its face to the camera: the shape lines and trails draw.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/render_queue.h"

namespace engine {

struct RibbonPoint {
  Vector3 position{0};
  float width = 0;  // world units across the strip
  Color color;
};

// Appends two triangles per segment to queue.effects. Fewer than two points draw nothing. At each point the
// strip runs across the line and across the direction to the camera, so it is seen face on.
void AppendRibbon(RenderQueue& queue, const std::vector<RibbonPoint>& points);

// Where along a polyline each point lies, 0 at the first point to 1 at the last, by length (by index when the
// line has no length).
std::vector<float> PolylineFractions(const std::vector<Vector3>& points);

}  // namespace engine
