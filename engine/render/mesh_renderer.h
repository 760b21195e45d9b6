#pragma once
// One primitive shape in one colour, placed by its object's transform. A colour with alpha below 1 is drawn
// blended, after the opaque meshes.
#include "engine/math/color.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  PrimitiveType mesh = PrimitiveType::Box;
  Color color = Color::White();
  bool castShadows = true;
  bool receiveShadows = true;

  Bounds localBounds() const { return PrimitiveBounds(mesh); }
  Bounds bounds() const override;
  void AppendTo(RenderQueue& queue) const override;
};

}  // namespace engine
