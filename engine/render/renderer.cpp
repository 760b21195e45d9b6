/*
 * Lists a renderer with its world's render system while it is enabled.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

void Renderer::OnEnable() { RenderSystem::Of(world()).Add(static_cast<Drawable&>(*this)); }

void Renderer::OnDisable() {
  // GetSystem instead of Of, so that leaving never creates a render system.
  if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(static_cast<Drawable&>(*this));
}

}  // namespace engine
