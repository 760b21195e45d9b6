/*
 * Measures objects by their renderers, descending through the children when an object has no
 * usable box of its own.
 */
#include "game/motion/extensions.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace Corvane::Extensions {

namespace {

const engine::Renderer* EnabledRenderer(const engine::GameObject& obj) {
  const auto* renderer = obj.GetComponent<engine::Renderer>();
  // A disabled renderer counts as none, so hidden parts do not enlarge a box.
  return renderer && renderer->enabled() ? renderer : nullptr;
}

}  // namespace

engine::Bounds Extensions::GetRenderBounds(const engine::GameObject& obj) {
  if (const engine::Renderer* renderer = EnabledRenderer(obj)) return renderer->bounds();
  return engine::Bounds(engine::Vec3::Zero, engine::Vec3::Zero);
}

engine::Bounds Extensions::GetBounds(const engine::GameObject& obj) {
  engine::Bounds box = GetRenderBounds(obj);
  // A zero half-width along x stands for "no box", which is what GetRenderBounds returns without
  // an enabled renderer.
  if (box.extents.x != 0.0f) return box;
  box = engine::Bounds(obj.transform().position(), engine::Vec3::Zero);
  for (const engine::Transform* child : obj.transform().children()) {
    const engine::GameObject& go = child->gameObject();
    // A child with an enabled renderer adds that box alone; its own children are not visited.
    if (const engine::Renderer* renderer = EnabledRenderer(go)) box.Encapsulate(renderer->bounds());
    else box.Encapsulate(GetBounds(go));
  }
  return box;
}

}  // namespace Corvane::Extensions
