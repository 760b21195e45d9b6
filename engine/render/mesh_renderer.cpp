/*
 * Turns a shape, a colour and the object's transform into draw entries for one view. AppendTo
 * fills a single MeshDraw and can hand it to two places, the shadow casters and the visible
 * meshes, each under its own test.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/render_queue.h"

namespace engine {

Bounds MeshRenderer::bounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

void MeshRenderer::AppendTo(RenderQueue& queue) const {
  MeshDraw draw;
  draw.mesh = mesh;
  draw.model = transform().localToWorldMatrix();
  draw.color = color;
  draw.receiveShadows = receiveShadows;
  // Shadow casters are kept even when out of view: they may throw a shadow into it.
  if (castShadows && color.a > 0.0f) queue.casters.push_back(draw);
  // Only this entry depends on the frustum. A box behind the camera with castShadows on goes into
  // the casters alone, one in view goes into both, and one with alpha 0 goes into neither.
  if (color.a > 0.0f && queue.view.frustum.Intersects(bounds())) queue.AddMesh(draw);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::PrimitiveType, "PrimitiveType",
                     {{"Box", engine::PrimitiveType::Box},
                      {"Sphere", engine::PrimitiveType::Sphere},
                      {"Capsule", engine::PrimitiveType::Capsule},
                      {"Cylinder", engine::PrimitiveType::Cylinder},
                      {"Plane", engine::PrimitiveType::Plane},
                      {"Quad", engine::PrimitiveType::Quad}});
ENGINE_REGISTER_COMPONENT(engine::MeshRenderer, "MeshRenderer", [](engine::TypeBuilder<engine::MeshRenderer>& t) {
  t.Field("mesh", &engine::MeshRenderer::mesh)
      .Field("color", &engine::MeshRenderer::color)
      .Field("castShadows", &engine::MeshRenderer::castShadows)
      .Field("receiveShadows", &engine::MeshRenderer::receiveShadows);
});
