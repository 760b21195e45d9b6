#pragma once
// Pictures of the canvases: small procedural shapes drawn as vector paths, named in content ("star"). A sprite
// fills its element's rectangle; `aspect` is the shape's natural width / height, which an Image keeps when
// told to preserve it.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

#define DUEL_SPRITE_SHAPES(X)                                                                                  \
  X(None, "none", 1.0f) X(Circle, "circle", 1.0f) X(Ring, "ring", 1.0f) X(Star, "star", 1.0f)                \
  X(Bullet, "bullet", 0.4f) X(RevolverCylinder, "revolver_cylinder", 1.0f) X(Chest, "chest", 1.25f)         \
  X(Hand, "hand", 0.85f) X(Figure, "figure", 0.5f) X(Head, "head", 1.0f) X(RoundedRect, "rounded_rect", 1.0f) \
  X(Triangle, "triangle", 1.0f) X(Bottle, "bottle", 0.4f) X(Can, "can", 0.7f) X(Bird, "bird", 1.4f)         \
  X(Keg, "keg", 0.8f) X(Bullseye, "bullseye", 1.0f) X(Coin, "coin", 1.0f) X(Cross, "cross", 1.0f)            \
  X(Check, "check", 1.0f) X(Arrow, "arrow", 0.7f) X(Heart, "heart", 1.1f)

enum class SpriteShape {
#define DUEL_SPRITE_ENUM(id, name, aspect) id,
  DUEL_SPRITE_SHAPES(DUEL_SPRITE_ENUM)
#undef DUEL_SPRITE_ENUM
};

struct Sprite {
  SpriteShape shape = SpriteShape::None;  // None: the plain rectangle

  constexpr Sprite() = default;
  constexpr Sprite(SpriteShape s) : shape(s) {}
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return shape != SpriteShape::None; }

  const char* name() const;
  float aspect() const;
  // "circle", "revolver_cylinder", ... (exact names); nullopt for anything else.
  static std::optional<Sprite> FromName(std::string_view name);
  static std::vector<std::string_view> Names();
};

// A shape as convex pieces in unit space (0..1 on both axes, y up), drawn in order, plus edge loops that
// smooth the outline of pieces tessellated from concave or holed outlines. `shade` multiplies the colour.
class SpriteGeometry {
 public:
  struct Piece {
    uint32_t first, count;
    float shade;
    bool smooth;  // a convex outline on its own: can be drawn anti-aliased
  };
  struct Loop {
    uint32_t first, count;
    float shade;
  };

  void Clear();
  // Builds the shape for a rectangle of the given width / height (rounded corners stay round).
  void Build(SpriteShape shape, float rectAspect);

  std::vector<Vector2> points;
  std::vector<Piece> pieces;
  std::vector<Vector2> loopPoints;
  std::vector<Loop> loops;

  // Builders take coordinates in a frame `width` wide and 1 high (the shape's natural aspect), so circles are
  // round; they are stored divided by width.
  float width = 1.0f;
  void Convex(std::initializer_list<Vector2> pts, float shade = 1.0f);
  void Convex(const std::vector<Vector2>& pts, float shade = 1.0f);
  void Ellipse(Vector2 center, Vector2 radii, float shade = 1.0f, int segments = 40);
  void Circle(Vector2 center, float radius, float shade = 1.0f) { Ellipse(center, {radius, radius}, shade); }
  void Box(float x0, float y0, float x1, float y1, float shade = 1.0f);
  void RoundedBox(float x0, float y0, float x1, float y1, float radius, float shade = 1.0f);
  void Capsule(Vector2 a, Vector2 b, float radius, float shade = 1.0f);
  void Ring(Vector2 center, float outer, float inner, float shade = 1.0f, int segments = 40);
  // Any simple polygon (either winding); tessellated into triangles with a smoothing loop.
  void Concave(const std::vector<Vector2>& pts, float shade = 1.0f);

 private:
  Vector2 Out(Vector2 p) const { return {p.x / width, p.y}; }
  void AddLoop(const std::vector<Vector2>& pts, float shade);
};

}  // namespace engine
