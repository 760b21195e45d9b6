#pragma once
// Pictures of the canvases: small procedural shapes drawn as vector paths, named in content ("star"). A sprite
// fills its element's rectangle; `aspect` is the shape's natural width / height, which an Image keeps when
// told to preserve it.
//
// The engine draws a few generic shapes itself (`SpriteShape`); a game adds its own pictures to the same
// registry of names with ENGINE_REGISTER_SPRITE, one drawing function per picture, and content names them the
// same way. Register at start-up (file scope), before content that names the picture is loaded.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// The engine's own shapes, in registry order; game pictures come after them.
enum class SpriteShape : uint16_t {
  None,  // the plain rectangle
  Circle,
  Ring,
  Star,
  RoundedRect,
  Triangle,
  Bullseye,
  Coin,
  Cross,
  Check,
  Arrow,
  Heart,
};

struct Sprite {
  uint16_t index = 0;  // position in the registry; 0 is None

  constexpr Sprite() = default;
  constexpr Sprite(SpriteShape s) : index(static_cast<uint16_t>(s)) {}
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return index != 0; }

  const char* name() const;
  float aspect() const;
  // "circle", "revolver_cylinder", ... (exact names, registered ones included); nullopt for anything else.
  static std::optional<Sprite> FromName(std::string_view name);
  // The engine's shapes first, then registered pictures in the order they were registered.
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
  // Builds the sprite for a rectangle of the given width / height (rounded corners stay round).
  void Build(Sprite sprite, float rectAspect);

  std::vector<Vector2> points;
  std::vector<Piece> pieces;
  std::vector<Vector2> loopPoints;
  std::vector<Loop> loops;

  // Builders take coordinates in a frame `width` wide and 1 high (the shape's natural aspect), so circles are
  // round; they are stored divided by width. A drawing may set `width` before its first piece, as a shape
  // that stretches to its rectangle does with `rectAspect`.
  float width = 1.0f;
  float rectAspect = 1.0f;  // the element's rectangle, width / height, for Build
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
  // A star of `spikes` points, the first pointing up.
  void Star(Vector2 center, float outer, float inner, int spikes, float shade = 1.0f);

 private:
  Vector2 Out(Vector2 p) const { return {p.x / width, p.y}; }
  void AddLoop(const std::vector<Vector2>& pts, float shade);
};

// Draws a picture into geometry whose `width` is already the picture's aspect.
using SpriteDrawing = void (*)(SpriteGeometry&);

// The registry of named pictures.
class SpriteShapes {
 public:
  // Adds a picture; `registeredBy` (a source file) is kept for messages. Throws std::invalid_argument naming
  // the fault for an empty name, a name already taken (with who took it), an aspect that is not a finite
  // number above 0, or no drawing.
  static Sprite Register(std::string_view name, float aspect, SpriteDrawing drawing, std::string_view registeredBy);
  // "engine" for the engine's own shapes, else the `registeredBy` given.
  static std::string_view RegisteredBy(Sprite sprite);
};

}  // namespace engine

#define ENGINE_SPRITE_CAT2(a, b) a##b
#define ENGINE_SPRITE_CAT(a, b) ENGINE_SPRITE_CAT2(a, b)
// At file scope: registers `drawing` (void(engine::SpriteGeometry&)) as the picture `name` ("bottle"), whose
// natural width / height is `aspect`.
#define ENGINE_REGISTER_SPRITE(name, aspect, drawing)                                             \
  [[maybe_unused]] static const ::engine::Sprite ENGINE_SPRITE_CAT(engine_sprite_, __COUNTER__) = \
      ::engine::SpriteShapes::Register(name, aspect, drawing, __FILE__)
