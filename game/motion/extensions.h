#pragma once
// Small vector, colour and bounding-box helpers shared across the game.
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace Corvane::Extensions {

class Extensions {
 public:
  // A copy of the vector with one component replaced.
  static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
  static engine::Color WithAlpha(engine::Color color, float alpha) { return color.WithAlpha(alpha); }

  // World box of the object's renderer when it has an enabled one; otherwise an empty box (centre and size zero)
  // at the world origin.
  static engine::Bounds GetRenderBounds(const engine::GameObject& obj);

  // The box around the object and its children. The object's own renderer box answers when it has width
  // along x; otherwise the box starts empty at the object's world position (so it always contains it) and grows
  // by each direct child's enabled renderer, or, for a child without one, by that child's own GetBounds.
  static engine::Bounds GetBounds(const engine::GameObject& obj);
};

}  // namespace Corvane::Extensions
