/*
 * Draws an image by cutting its sprite geometry to the filled part and appending the result to the
 * draw list. The fill becomes zero, one or two convex regions in unit space, where the sprite's
 * points also live. Polygons and outline segments are clipped there, and only then mapped through
 * the element's rectangle to the screen. Cutting before the mapping keeps the fill independent of
 * the element's size and rotation.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine {
namespace {

// n . p + d >= 0 inside.
struct HalfPlane {
  // Side is positive on the side n points to, zero on the edge.
  Vector2 n;
  float d;
  float Side(Vector2 p) const { return n.x * p.x + n.y * p.y + d; }
};

// A convex clip region: the intersection of at most two half-planes (an edge cut or a wedge of <= 180 degrees).
struct Region {
  HalfPlane planes[2];
  int count = 0;
};

// The regions of unit space (0..1, y up) a fill keeps; empty when the fill shows everything.
int FillRegions(const Image& image, Region out[2], bool& nothing) {
  // Tells an empty fill from a full one, as both return 0 regions.
  nothing = false;
  if (image.type != Image::Type::Filled || image.fillAmount() >= 1.0f) return 0;
  float amount = image.fillAmount();
  if (amount <= 0.0f) {
    nothing = true;
    return 0;
  }
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      // With amount 0.25, the right origin keeps x - 0.75 >= 0 and the left origin keeps 0.25 - x
      // >= 0.
      out[0].planes[0] = image.fillOrigin == Image::Right ? HalfPlane{{1, 0}, amount - 1.0f} : HalfPlane{{-1, 0}, amount};
      out[0].count = 1;
      return 1;
    case Image::FillMethod::Vertical:
      out[0].planes[0] = image.fillOrigin == Image::Top ? HalfPlane{{0, 1}, amount - 1.0f} : HalfPlane{{0, -1}, amount};
      out[0].count = 1;
      return 1;
    case Image::FillMethod::Radial360: break;
  }
  // Start direction by origin; the wedge sweeps from it (clockwise by default) by amount x 360 degrees.
  static constexpr float START[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // The double modulo also wraps negative origins: -1 becomes 3.
  float start = START[((image.fillOrigin % 4) + 4) % 4];
  float sweep = amount * 360.0f;
  // Angles grow anticlockwise from +x, so a clockwise fill ends at the start angle. Bottom origin
  // with amount 0.25: sweep 90, from -180 to -90, the quarter between left and bottom.
  float lo = image.fillClockwise ? start - sweep : start;
  float hi = image.fillClockwise ? start : start + sweep;
  const Vector2 c(0.5f, 0.5f);
  auto wedge = [&](float a0, float a1, Region& r) {
    Vector2 d0(std::cos(a0 * Mathf::Deg2Rad), std::sin(a0 * Mathf::Deg2Rad));
    Vector2 d1(std::cos(a1 * Mathf::Deg2Rad), std::sin(a1 * Mathf::Deg2Rad));
    Vector2 n0(-d0.y, d0.x), n1(d1.y, -d1.x);  // left of the first edge, right of the second
    // The offset is chosen so that the edge passes through the centre, where Side gives 0.
    r.planes[0] = {n0, -(n0.x * c.x + n0.y * c.y)};
    r.planes[1] = {n1, -(n1.x * c.x + n1.y * c.y)};
    r.count = 2;
  };
  // A wedge wider than 180 degrees is not convex and no intersection of two half-planes can
  // describe it. Amount 0.75 sweeps 270 degrees and is split into 180 and 90.
  if (sweep <= 180.0f) {
    wedge(lo, hi, out[0]);
    return 1;
  }
  wedge(lo, lo + 180.0f, out[0]);
  wedge(lo + 180.0f, hi, out[1]);
  return 2;
}

// Sutherland-Hodgman against each plane of a region; `poly` is replaced by the clipped polygon.
void Clip(std::vector<Vector2>& poly, const Region& region, std::vector<Vector2>& scratch) {
  for (int k = 0; k < region.count && !poly.empty(); ++k) {
    const HalfPlane& h = region.planes[k];
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
      float sa = h.Side(a), sb = h.Side(b);
      if (sa >= 0.0f) scratch.push_back(a);
      // The signs differ here, so the divisor cannot be zero. With sa = 1 and sb = -3 the crossing
      // lies a quarter of the way from a to b.
      if ((sa >= 0.0f) != (sb >= 0.0f)) scratch.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    poly.swap(scratch);
  }
}

// Shortens the segment in place; false means it lies wholly outside one plane, and the points
// should then be discarded.
bool ClipSegment(Vector2& a, Vector2& b, const Region& region) {
  for (int k = 0; k < region.count; ++k) {
    const HalfPlane& h = region.planes[k];
    float sa = h.Side(a), sb = h.Side(b);
    if (sa < 0.0f && sb < 0.0f) return false;
    if (sa < 0.0f) a = a + (b - a) * (sa / (sa - sb));
    else if (sb < 0.0f) b = a + (b - a) * (sa / (sa - sb));
  }
  return true;
}

Color Shaded(Color c, float shade) { return {c.r * shade, c.g * shade, c.b * shade, c.a}; }

}  // namespace

void Image::SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }

void Image::Populate(const UiNode& node, UiDrawList& out) const {
  Color color = DrawColor(node);
  if (color.a <= 0.0f) return;
  Region regions[2];
  bool nothing = false;
  int regionCount = FillRegions(*this, regions, nothing);
  if (nothing) return;

  Rect r = node.rect;
  if (preserveAspect && sprite && r.width > 0.0f && r.height > 0.0f) {
    // The largest rectangle of the sprite's aspect that fits, centred: a square sprite in 200 x
    // 100 gets 100 x 100.
    float a = sprite.aspect();
    float w = std::min(r.width, r.height * a), h = std::min(r.height, r.width / a);
    r = {r.center().x - w * 0.5f, r.center().y - h * 0.5f, w, h};
  }
  if (r.width == 0.0f || r.height == 0.0f) return;

  // Kept between calls so that drawing many images reuses the allocated memory.
  thread_local SpriteGeometry geometry;
  thread_local std::vector<Vector2> poly, scratch;
  geometry.Build(sprite, r.height != 0.0f ? r.width / r.height : 1.0f);
  const Matrix4x4& m = node.localToScreen;
  auto toScreen = [&](Vector2 unit) {
    return Vector2(MultiplyPoint(m, Vector3(r.x + unit.x * r.width, r.y + unit.y * r.height, 0.0f)));
  };

  for (const auto& piece : geometry.pieces) {
    Color c = Shaded(color, piece.shade);
    // An unclipped image has no regions but still needs one pass.
    for (int k = 0; k < std::max(regionCount, 1); ++k) {
      // Copied afresh for each region, because Clip overwrites poly.
      poly.assign(geometry.points.begin() + piece.first, geometry.points.begin() + piece.first + piece.count);
      if (regionCount > 0) Clip(poly, regions[k], scratch);
      if (poly.size() < 3) continue;
      auto first = static_cast<uint32_t>(out.points.size());
      for (Vector2 p : poly) out.AddPoint(toScreen(p));
      // Two wedges share an inner edge, so smoothing is turned off for them.
      out.ClosePolygon(first, c, piece.smooth && regionCount <= 1);
    }
  }
  for (const auto& loop : geometry.loops) {
    Color c = Shaded(color, loop.shade);
    for (uint32_t i = 0; i < loop.count; ++i) {
      for (int k = 0; k < std::max(regionCount, 1); ++k) {
        // Fresh copies for each region, since ClipSegment moves the ends; the modulo joins the
        // last point to the first.
        Vector2 a = geometry.loopPoints[loop.first + i];
        Vector2 b = geometry.loopPoints[loop.first + (i + 1) % loop.count];
        if (regionCount > 0 && !ClipSegment(a, b, regions[k])) continue;
        out.AddLine(toScreen(a), toScreen(b), c, 1.0f);
      }
    }
  }
}

}  // namespace engine
