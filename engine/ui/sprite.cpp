#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct ShapeInfo {
  const char* name;
  float aspect;
};

constexpr ShapeInfo SHAPES[] = {
#define DUEL_SPRITE_INFO(id, name, aspect) {name, aspect},
    DUEL_SPRITE_SHAPES(DUEL_SPRITE_INFO)
#undef DUEL_SPRITE_INFO
};

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; icons have a few dozen points at most.
std::vector<Vector2> Triangulate(std::vector<Vector2> poly) {
  std::vector<Vector2> tris;
  size_t guard = poly.size() * poly.size() + 8;
  while (poly.size() > 3 && guard-- > 0) {
    size_t n = poly.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (InTriangle(poly[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      tris.insert(tris.end(), {a, b, c});
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: stop rather than loop
  }
  if (poly.size() == 3) tris.insert(tris.end(), poly.begin(), poly.end());
  return tris;
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int spikes) {
  std::vector<Vector2> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    float angle = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / static_cast<float>(spikes);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + r * Vector2(std::cos(angle), std::sin(angle)));
  }
  return pts;
}

}  // namespace

const char* Sprite::name() const { return SHAPES[static_cast<int>(shape)].name; }
float Sprite::aspect() const { return SHAPES[static_cast<int>(shape)].aspect; }

std::optional<Sprite> Sprite::FromName(std::string_view name) {
  for (size_t i = 0; i < std::size(SHAPES); ++i)
    if (name == SHAPES[i].name) return Sprite(static_cast<SpriteShape>(i));
  return std::nullopt;
}

std::vector<std::string_view> Sprite::Names() {
  std::vector<std::string_view> out;
  for (const auto& s : SHAPES) out.emplace_back(s.name);
  return out;
}

void SpriteGeometry::Clear() {
  points.clear();
  pieces.clear();
  loopPoints.clear();
  loops.clear();
  width = 1.0f;
}

void SpriteGeometry::Convex(std::initializer_list<Vector2> pts, float shade) {
  Convex(std::vector<Vector2>(pts), shade);
}

void SpriteGeometry::Convex(const std::vector<Vector2>& pts, float shade) {
  if (pts.size() < 3) return;
  bool reverse = SignedArea(pts) < 0.0f;
  auto first = static_cast<uint32_t>(points.size());
  for (size_t i = 0; i < pts.size(); ++i) points.push_back(Out(reverse ? pts[pts.size() - 1 - i] : pts[i]));
  pieces.push_back({first, static_cast<uint32_t>(pts.size()), shade, true});
}

void SpriteGeometry::Ellipse(Vector2 center, Vector2 radii, float shade, int segments) {
  std::vector<Vector2> pts;
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back(center + radii * Vector2(std::cos(a), std::sin(a)));
  }
  Convex(pts, shade);
}

void SpriteGeometry::Box(float x0, float y0, float x1, float y1, float shade) {
  Convex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, shade);
}

void SpriteGeometry::RoundedBox(float x0, float y0, float x1, float y1, float radius, float shade) {
  radius = std::min({radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  if (radius <= 0.0f) return Box(x0, y0, x1, y1, shade);
  std::vector<Vector2> pts;
  const Vector2 centers[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                              {x0 + radius, y0 + radius}};
  constexpr int STEPS = 8;
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= STEPS; ++s) {
      float a = Mathf::PI * 0.5f * (static_cast<float>(corner) - 1.0f + static_cast<float>(s) / STEPS);
      pts.push_back(centers[corner] + radius * Vector2(std::cos(a), std::sin(a)));
    }
  }
  Convex(pts, shade);
}

void SpriteGeometry::Capsule(Vector2 a, Vector2 b, float radius, float shade) {
  Vector2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  Vector2 dir = len > 0.0f ? d / len : Vector2(0.0f, 1.0f);
  float base = std::atan2(dir.y, dir.x);
  std::vector<Vector2> pts;
  constexpr int STEPS = 12;
  for (int s = 0; s <= STEPS; ++s) {  // around b, then around a
    float t = base - Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(s) / STEPS;
    pts.push_back(b + radius * Vector2(std::cos(t), std::sin(t)));
  }
  for (int s = 0; s <= STEPS; ++s) {
    float t = base + Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(s) / STEPS;
    pts.push_back(a + radius * Vector2(std::cos(t), std::sin(t)));
  }
  Convex(pts, shade);
}

void SpriteGeometry::AddLoop(const std::vector<Vector2>& pts, float shade) {
  auto first = static_cast<uint32_t>(loopPoints.size());
  for (const Vector2& p : pts) loopPoints.push_back(Out(p));
  loops.push_back({first, static_cast<uint32_t>(pts.size()), shade});
}

void SpriteGeometry::Ring(Vector2 center, float outer, float inner, float shade, int segments) {
  std::vector<Vector2> o, in;
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    Vector2 dir(std::cos(a), std::sin(a));
    o.push_back(center + outer * dir);
    in.push_back(center + inner * dir);
  }
  for (int i = 0; i < segments; ++i) {
    int j = (i + 1) % segments;
    auto first = static_cast<uint32_t>(points.size());
    for (Vector2 p : {in[i], o[i], o[j], in[j]}) points.push_back(Out(p));
    pieces.push_back({first, 4, shade, false});
  }
  AddLoop(o, shade);
  AddLoop(in, shade);
}

void SpriteGeometry::Concave(const std::vector<Vector2>& pts, float shade) {
  if (pts.size() < 3) return;
  std::vector<Vector2> ccw = pts;
  if (SignedArea(ccw) < 0.0f) std::reverse(ccw.begin(), ccw.end());
  std::vector<Vector2> tris = Triangulate(ccw);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    auto first = static_cast<uint32_t>(points.size());
    for (size_t k = 0; k < 3; ++k) points.push_back(Out(tris[i + k]));
    pieces.push_back({first, 3, shade, false});
  }
  AddLoop(ccw, shade);
}

void SpriteGeometry::Build(SpriteShape shape, float rectAspect) {
  Clear();
  width = Sprite(shape).aspect();
  const float w = width;
  switch (shape) {
    case SpriteShape::None: Box(0, 0, w, 1); break;
    case SpriteShape::Circle: Circle({0.5f, 0.5f}, 0.5f); break;
    case SpriteShape::Ring: Ring({0.5f, 0.5f}, 0.5f, 0.36f); break;
    case SpriteShape::Star: Concave(StarPoints({0.5f, 0.5f}, 0.5f, 0.2f, 5)); break;
    case SpriteShape::Bullet:
      Box(0.04f, 0.0f, 0.36f, 0.08f, 0.75f);                       // rim
      Box(0.06f, 0.06f, 0.34f, 0.6f);                              // case
      Convex({{0.06f, 0.58f}, {0.34f, 0.58f}, {0.33f, 0.75f}, {0.29f, 0.88f}, {0.24f, 0.96f}, {0.2f, 1.0f},
              {0.16f, 0.96f}, {0.11f, 0.88f}, {0.07f, 0.75f}},
             0.7f);                                                // tip
      break;
    case SpriteShape::RevolverCylinder:
      Circle({0.5f, 0.5f}, 0.5f, 0.6f);
      for (int i = 0; i < 6; ++i) {
        float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 3.0f;
        Circle(Vector2(0.5f) + 0.3f * Vector2(std::cos(a), std::sin(a)), 0.12f, 0.2f);
      }
      Circle({0.5f, 0.5f}, 0.07f, 0.85f);
      break;
    case SpriteShape::Chest:
      RoundedBox(0.05f, 0.0f, w - 0.05f, 0.62f, 0.05f);
      Convex({{0.05f, 0.6f}, {w - 0.05f, 0.6f}, {w - 0.08f, 0.82f}, {w - 0.2f, 0.95f}, {0.45f, 1.0f}, {0.2f, 0.95f},
              {0.08f, 0.82f}},
             0.85f);                                               // lid
      Box(0.22f, 0.0f, 0.32f, 0.97f, 0.6f);                         // bands
      Box(w - 0.32f, 0.0f, w - 0.22f, 0.97f, 0.6f);
      RoundedBox(w * 0.5f - 0.09f, 0.42f, w * 0.5f + 0.09f, 0.68f, 0.03f, 0.35f);  // lock
      break;
    case SpriteShape::Hand:
      RoundedBox(0.17f, 0.0f, 0.72f, 0.58f, 0.12f);                // palm
      for (int i = 0; i < 4; ++i) {
        float x = 0.24f + 0.137f * static_cast<float>(i);
        float top = i == 0 || i == 3 ? 0.86f : 0.97f;
        Capsule({x, 0.45f}, {x, top - 0.06f}, 0.06f);
      }
      Capsule({0.2f, 0.22f}, {0.08f, 0.48f}, 0.065f);                // thumb
      break;
    case SpriteShape::Figure:
      Circle({0.25f, 0.88f}, 0.11f);                                // head
      Capsule({0.25f, 0.42f}, {0.25f, 0.68f}, 0.11f);               // body
      Capsule({0.19f, 0.06f}, {0.2f, 0.42f}, 0.05f);                // legs
      Capsule({0.31f, 0.06f}, {0.3f, 0.42f}, 0.05f);
      Capsule({0.1f, 0.4f}, {0.15f, 0.72f}, 0.04f);                 // arms
      Capsule({0.4f, 0.4f}, {0.35f, 0.72f}, 0.04f);
      break;
    case SpriteShape::Head:
      Capsule({0.5f, 0.14f}, {0.5f, 0.25f}, 0.12f, 0.8f);            // neck
      Ellipse({0.5f, 0.48f}, {0.3f, 0.34f});                        // face
      Box(0.08f, 0.7f, 0.92f, 0.78f, 0.45f);                        // hat brim
      RoundedBox(0.25f, 0.74f, 0.75f, 1.0f, 0.06f, 0.45f);         // hat crown
      break;
    case SpriteShape::RoundedRect:
      width = rectAspect > 0.0f ? rectAspect : 1.0f;
      RoundedBox(0, 0, width, 1, std::min(width, 1.0f) * 0.2f);
      break;
    case SpriteShape::Triangle: Convex({{0, 0}, {1, 0}, {0.5f, 1}}); break;
    case SpriteShape::Bottle:
      RoundedBox(0.02f, 0.0f, 0.38f, 0.6f, 0.05f);
      Convex({{0.02f, 0.56f}, {0.38f, 0.56f}, {0.26f, 0.72f}, {0.14f, 0.72f}}, 0.9f);
      Box(0.14f, 0.7f, 0.26f, 0.96f, 0.9f);
      Box(0.12f, 0.92f, 0.28f, 1.0f, 0.6f);
      Box(0.06f, 0.2f, 0.34f, 0.42f, 0.7f);                         // label
      break;
    case SpriteShape::Can:
      Box(0.04f, 0.06f, 0.66f, 0.94f);
      Ellipse({0.35f, 0.94f}, {0.31f, 0.06f}, 0.75f);
      Ellipse({0.35f, 0.06f}, {0.31f, 0.06f});
      Box(0.04f, 0.35f, 0.66f, 0.65f, 0.7f);
      break;
    case SpriteShape::Bird:
      Convex({{0.05f, 0.55f}, {0.3f, 0.45f}, {0.3f, 0.62f}}, 0.7f);  // tail
      Ellipse({0.65f, 0.45f}, {0.42f, 0.25f});                      // body
      Circle({1.05f, 0.68f}, 0.2f);                                 // head
      Convex({{1.2f, 0.74f}, {1.4f, 0.66f}, {1.2f, 0.6f}}, 0.6f);   // beak
      Convex({{0.45f, 0.55f}, {0.85f, 0.55f}, {0.55f, 1.0f}}, 0.7f);  // wing
      Circle({1.1f, 0.74f}, 0.035f, 0.1f);                          // eye
      break;
    case SpriteShape::Keg: {
      std::vector<Vector2> body;
      for (int i = 0; i <= 16; ++i) {  // bulging sides
        float t = static_cast<float>(i) / 16.0f;
        float bulge = 0.06f * std::sin(t * Mathf::PI);
        body.push_back({0.72f + bulge, t});
      }
      for (int i = 16; i >= 0; --i) {
        float t = static_cast<float>(i) / 16.0f;
        body.push_back({0.08f - 0.06f * std::sin(t * Mathf::PI), t});
      }
      Convex(body, 0.85f);
      Box(0.04f, 0.16f, 0.76f, 0.24f, 0.5f);
      Box(0.02f, 0.46f, 0.78f, 0.54f, 0.5f);
      Box(0.04f, 0.76f, 0.76f, 0.84f, 0.5f);
      break;
    }
    case SpriteShape::Bullseye:
      Circle({0.5f, 0.5f}, 0.5f);
      Circle({0.5f, 0.5f}, 0.38f, 0.35f);
      Circle({0.5f, 0.5f}, 0.26f);
      Circle({0.5f, 0.5f}, 0.13f, 0.35f);
      break;
    case SpriteShape::Coin:
      Circle({0.5f, 0.5f}, 0.5f, 0.8f);
      Circle({0.5f, 0.5f}, 0.4f);
      Box(0.45f, 0.25f, 0.55f, 0.75f, 0.8f);
      break;
    case SpriteShape::Cross:
      Convex({{0.1f, 0.2f}, {0.2f, 0.1f}, {0.9f, 0.8f}, {0.8f, 0.9f}});
      Convex({{0.8f, 0.1f}, {0.9f, 0.2f}, {0.2f, 0.9f}, {0.1f, 0.8f}});
      break;
    case SpriteShape::Check:
      Convex({{0.05f, 0.5f}, {0.17f, 0.38f}, {0.45f, 0.1f}, {0.45f, 0.34f}, {0.17f, 0.62f}});
      Convex({{0.33f, 0.22f}, {0.45f, 0.1f}, {0.95f, 0.72f}, {0.83f, 0.84f}});
      break;
    case SpriteShape::Arrow:
      Convex({{0.0f, 0.55f}, {0.7f, 0.55f}, {0.35f, 1.0f}});
      Box(0.23f, 0.0f, 0.47f, 0.58f);
      break;
    case SpriteShape::Heart:
      Circle({0.3f, 0.68f}, 0.27f);
      Circle({0.8f, 0.68f}, 0.27f);
      Convex({{0.055f, 0.58f}, {0.55f, 0.0f}, {1.045f, 0.58f}, {0.55f, 0.7f}});
      break;
  }
}

}  // namespace engine
