/*
 * Keeps the table of named pictures and turns a picture into polygons. A Sprite is just an index
 * into one shared, locked registry that starts with the engine's shapes and grows through
 * Register. Build looks the entry up, resets the geometry and runs its drawing function, whose
 * calls end in Convex, Concave or Ring. Those write their points through Out, which divides x by
 * width, so width has to be right before the first piece.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline: (0,0), (1,0), (1,1), (0,1) gives 1, and
// the same corners reversed give -1.
float SignedArea(const std::vector<Vector2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that touches
// a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; icons have a few dozen points at most.
std::vector<Vector2> Triangulate(std::vector<Vector2> poly) {
  std::vector<Vector2> tris;
  // Each pass removes one corner, so n - 3 passes are enough and the guard is only an upper limit:
  // 5 points allow 33 passes and need 2.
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
      // Corner b points outwards and no other corner lies in its triangle, so it can be cut off.
      // The scan then starts over, because the erase shifts the indices.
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

// The engine's own shapes: generic marks any canvas may use.
void DrawNone(SpriteGeometry& g) { g.Box(0, 0, g.width, 1); }
void DrawCircle(SpriteGeometry& g) { g.Circle({0.5f, 0.5f}, 0.5f); }
void DrawRing(SpriteGeometry& g) { g.Ring({0.5f, 0.5f}, 0.5f, 0.36f); }
void DrawStar(SpriteGeometry& g) { g.Star({0.5f, 0.5f}, 0.5f, 0.2f, 5); }
void DrawTriangle(SpriteGeometry& g) { g.Convex({{0, 0}, {1, 0}, {0.5f, 1}}); }

// Stretches to its rectangle, so its corners stay round at any size.
void DrawRoundedRect(SpriteGeometry& g) {
  // Set before the box is added, since Out divides by it. A rectangle twice as high as wide has
  // rectAspect 0.5 and gets radius 0.5 * 0.2 = 0.1; from aspect 1 upwards the radius stays 0.2.
  g.width = g.rectAspect > 0.0f ? g.rectAspect : 1.0f;
  g.RoundedBox(0, 0, g.width, 1, std::min(g.width, 1.0f) * 0.2f);
}

void DrawBullseye(SpriteGeometry& g) {
  g.Circle({0.5f, 0.5f}, 0.5f);
  g.Circle({0.5f, 0.5f}, 0.38f, 0.35f);
  g.Circle({0.5f, 0.5f}, 0.26f);
  g.Circle({0.5f, 0.5f}, 0.13f, 0.35f);
}

void DrawCoin(SpriteGeometry& g) {
  g.Circle({0.5f, 0.5f}, 0.5f, 0.8f);
  g.Circle({0.5f, 0.5f}, 0.4f);
  g.Box(0.45f, 0.25f, 0.55f, 0.75f, 0.8f);
}

void DrawCross(SpriteGeometry& g) {
  g.Convex({{0.1f, 0.2f}, {0.2f, 0.1f}, {0.9f, 0.8f}, {0.8f, 0.9f}});
  g.Convex({{0.8f, 0.1f}, {0.9f, 0.2f}, {0.2f, 0.9f}, {0.1f, 0.8f}});
}

void DrawCheck(SpriteGeometry& g) {
  g.Convex({{0.05f, 0.5f}, {0.17f, 0.38f}, {0.45f, 0.1f}, {0.45f, 0.34f}, {0.17f, 0.62f}});
  g.Convex({{0.33f, 0.22f}, {0.45f, 0.1f}, {0.95f, 0.72f}, {0.83f, 0.84f}});
}

// Laid out in a frame 0.7 wide, so the middle is x = 0.35. The shaft ends at 0.58, above the
// head's base at 0.55, so the two overlap without a gap.
void DrawArrow(SpriteGeometry& g) {
  g.Convex({{0.0f, 0.55f}, {0.7f, 0.55f}, {0.35f, 1.0f}});
  g.Box(0.23f, 0.0f, 0.47f, 0.58f);
}

// Symmetric about x = 0.55, half of the 1.1 aspect in the table below; a change to that aspect
// means moving these points too.
void DrawHeart(SpriteGeometry& g) {
  g.Circle({0.3f, 0.68f}, 0.27f);
  g.Circle({0.8f, 0.68f}, 0.27f);
  g.Convex({{0.055f, 0.58f}, {0.55f, 0.0f}, {1.045f, 0.58f}, {0.55f, 0.7f}});
}

struct EngineShape {
  const char* name;
  float aspect;  // natural width / height
  SpriteDrawing drawing;
};

// In SpriteShape order.
constexpr EngineShape ENGINE_SHAPES[] = {
    {"none",         1.0f, DrawNone},
    {"circle",       1.0f, DrawCircle},
    {"ring",         1.0f, DrawRing},
    {"star",         1.0f, DrawStar},
    {"rounded_rect", 1.0f, DrawRoundedRect},
    {"triangle",     1.0f, DrawTriangle},
    {"bullseye",     1.0f, DrawBullseye},
    {"coin",         1.0f, DrawCoin},
    {"cross",        1.0f, DrawCross},
    {"check",        1.0f, DrawCheck},
    {"arrow",        0.7f, DrawArrow},
    {"heart",        1.1f, DrawHeart},
};
// Catches a missing or extra row, but not two rows swapped, which would give shapes each other's
// names. A shape added after Heart needs this line changed as well.
static_assert(std::size(ENGINE_SHAPES) == static_cast<size_t>(SpriteShape::Heart) + 1);

struct Entry {
  std::string name;
  float aspect;
  SpriteDrawing drawing;
  std::string registeredBy;
};

// Entries are never removed and a deque never moves them, so names handed out stay valid; the lock keeps a
// late registration from racing a canvas that is being drawn.
struct Registry {
  std::mutex mutex;
  std::deque<Entry> entries;

  Registry() {
    for (const EngineShape& e : ENGINE_SHAPES) entries.push_back({e.name, e.aspect, e.drawing, "engine"});
  }

  const Entry& At(Sprite s) {
    // The reference outlives the lock, which works because entries are not changed, moved or
    // removed once added. An index past the end gets entry 0, the plain rectangle.
    std::lock_guard lock(mutex);
    return s.index < entries.size() ? entries[s.index] : entries[0];
  }
};

// Built on first use, so pictures registered by other files' static initialisers always find it.
Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const char* Sprite::name() const { return GetRegistry().At(*this).name.c_str(); }
float Sprite::aspect() const { return GetRegistry().At(*this).aspect; }

std::optional<Sprite> Sprite::FromName(std::string_view name) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  for (size_t i = 0; i < r.entries.size(); ++i) {
    if (name != r.entries[i].name) continue;
    Sprite s;
    s.index = static_cast<uint16_t>(i);
    return s;
  }
  return std::nullopt;
}

std::vector<std::string_view> Sprite::Names() {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string_view> out;
  for (const Entry& e : r.entries) out.emplace_back(e.name);
  return out;
}

// All checks come before the push, so a refused picture leaves the registry as it was. At file
// scope, through DUEL_REGISTER_SPRITE, a throw ends the program, since no handler can surround a
// static initialiser.
Sprite SpriteShapes::Register(std::string_view name, float aspect, SpriteDrawing drawing,
                              std::string_view registeredBy) {
  const std::string what = "sprite '" + std::string(name) + "' (" + std::string(registeredBy) + ")";
  if (name.empty()) throw std::invalid_argument("a sprite needs a name (" + std::string(registeredBy) + ")");
  if (!std::isfinite(aspect) || aspect <= 0.0f)
    throw std::invalid_argument(what + ": aspect " + std::to_string(aspect) + " is not a width / height above 0");
  if (!drawing) throw std::invalid_argument(what + ": no drawing function");
  Registry& r = GetRegistry();
  // Held from the search to the push, so two threads cannot both find a name free and add it.
  std::lock_guard lock(r.mutex);
  for (const Entry& e : r.entries)
    if (e.name == name) throw std::invalid_argument(what + ": the name is already registered by " + e.registeredBy);
  // With 65535 entries the new one gets index 65535, the largest a Sprite can hold; with 65536 it
  // is refused.
  if (r.entries.size() > std::numeric_limits<uint16_t>::max())
    throw std::invalid_argument(what + ": too many sprites");
  r.entries.push_back({std::string(name), aspect, drawing, std::string(registeredBy)});
  Sprite s;
  s.index = static_cast<uint16_t>(r.entries.size() - 1);
  return s;
}

std::string_view SpriteShapes::RegisteredBy(Sprite sprite) { return GetRegistry().At(sprite).registeredBy; }

void SpriteGeometry::Clear() {
  points.clear();
  pieces.clear();
  loopPoints.clear();
  loops.clear();
  width = 1.0f;
  rectAspect = 1.0f;
}

void SpriteGeometry::Convex(std::initializer_list<Vector2> pts, float shade) {
  Convex(std::vector<Vector2>(pts), shade);
}

void SpriteGeometry::Convex(const std::vector<Vector2>& pts, float shade) {
  if (pts.size() < 3) return;
  // Outlines are stored counter-clockwise whichever way they were given. They must be convex;
  // Concave takes the others.
  bool reverse = SignedArea(pts) < 0.0f;
  auto first = static_cast<uint32_t>(points.size());
  for (size_t i = 0; i < pts.size(); ++i) points.push_back(Out(reverse ? pts[pts.size() - 1 - i] : pts[i]));
  pieces.push_back({first, static_cast<uint32_t>(pts.size()), shade, true});
}

// Steps counter-clockwise from the rightmost point, 9 degrees at a time for the default 40
// segments. With fewer than 3 segments, Convex drops the outline.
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
  // At most half the shorter side, or the corner arcs would overlap: a 1 x 0.4 box asked for
  // radius 0.3 gets 0.2.
  radius = std::min({radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  if (radius <= 0.0f) return Box(x0, y0, x1, y1, shade);
  std::vector<Vector2> pts;
  const Vector2 centers[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                              {x0 + radius, y0 + radius}};
  constexpr int STEPS = 8;
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= STEPS; ++s) {
      // Corner 0, bottom right, sweeps from -90 to 0 degrees, corner 1 from 0 to 90 and so on, 9
      // points each. The straight sides come from joining one arc's end to the next one's start.
      float a = Mathf::PI * 0.5f * (static_cast<float>(corner) - 1.0f + static_cast<float>(s) / STEPS);
      pts.push_back(centers[corner] + radius * Vector2(std::cos(a), std::sin(a)));
    }
  }
  Convex(pts, shade);
}

void SpriteGeometry::Capsule(Vector2 a, Vector2 b, float radius, float shade) {
  Vector2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Coinciding ends have no direction to normalise; any will do, as the two half circles then make
  // a full one.
  Vector2 dir = len > 0.0f ? d / len : Vector2(0.0f, 1.0f);
  float base = std::atan2(dir.y, dir.x);
  std::vector<Vector2> pts;
  constexpr int STEPS = 12;
  for (int s = 0; s <= STEPS; ++s) {  // around b, then around a
    // For a = (0,0) and b = (0,1), base is 90 degrees: this arc runs from 0 to 180 round b, the
    // next from 180 to 360 round a.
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
    // Neighbouring quads share an edge, so they are not marked smooth; the two loops below smooth
    // the outer and inner rims instead.
    pieces.push_back({first, 4, shade, false});
  }
  AddLoop(o, shade);
  AddLoop(in, shade);
}

void SpriteGeometry::Concave(const std::vector<Vector2>& pts, float shade) {
  if (pts.size() < 3) return;
  std::vector<Vector2> ccw = pts;
  // Triangulate skips corners with a negative cross product as reflex, so a clockwise outline
  // would have its convex corners passed over.
  if (SignedArea(ccw) < 0.0f) std::reverse(ccw.begin(), ccw.end());
  std::vector<Vector2> tris = Triangulate(ccw);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    auto first = static_cast<uint32_t>(points.size());
    for (size_t k = 0; k < 3; ++k) points.push_back(Out(tris[i + k]));
    pieces.push_back({first, 3, shade, false});
  }
  AddLoop(ccw, shade);
}

void SpriteGeometry::Star(Vector2 c, float outer, float inner, int spikes, float shade) {
  std::vector<Vector2> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    // Outer and inner points alternate: with 5 spikes, an outer one at 90 degrees, an inner one at
    // 126, the next outer one at 162.
    float angle = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / static_cast<float>(spikes);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + r * Vector2(std::cos(angle), std::sin(angle)));
  }
  Concave(pts, shade);
}

void SpriteGeometry::Build(Sprite sprite, float rectAspect) {
  const Entry& entry = GetRegistry().At(sprite);
  // Clear comes first because it resets width and rectAspect to 1. With width at the aspect, the
  // arrow's right edge at x = 0.7 is stored as 0.7 / 0.7 = 1, so the picture fills the unit
  // square.
  Clear();
  width = entry.aspect;
  this->rectAspect = rectAspect;
  entry.drawing(*this);
}

}  // namespace engine
