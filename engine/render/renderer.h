#pragma once
// Base of the components that put something on screen from their object's place: meshes, lines, trails.
// `enabled` is the component's own switch; a disabled renderer or one on an inactive object draws nothing.
#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/drawable.h"

namespace engine {

class Renderer : public Component, public Drawable {
 public:
  // Axis-aligned box around what it draws, in world space.
  virtual Bounds bounds() const = 0;

  const Component& drawableComponent() const override { return *this; }
  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
