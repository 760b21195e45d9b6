/*
 * Collects the graphics under a screen point by walking the root canvases in drawing order, then
 * reverses the list so that the topmost comes first.
 */
#include "engine/ui/ui_raycaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::vector<RaycastResult> UiRaycaster::RaycastAll(World& world, const Vector2& screenPoint) {
  std::vector<RaycastResult> hits;
  int depth = 0;
  for (Canvas* canvas : UiSystem::Of(world).SortedRootCanvases()) {
    UiTree::Visit(*canvas, [&](const UiNode& node) {
      for (Graphic* g : PartsOf(*node.gameObject).graphics) {
        if (!g->enabled()) continue;
        // Counted before the target tests, so depth stays the draw position: of three enabled
        // graphics with the middle one no target, the hits get depths 3 and 1.
        ++depth;
        // The combined group effect must have blocksRaycasts true for a hit; when it is false the
        // pointer passes through.
        if (!g->raycastTarget || !node.group.blocksRaycasts) continue;
        Vector2 local;
        if (!ScreenToLocal(node.localToScreen, screenPoint, local) || !g->IsRaycastLocationValid(local, node)) continue;
        hits.push_back({node.gameObject, g, canvas->sortingOrder, depth, screenPoint});
      }
    });
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* UiRaycaster::RaycastTop(World& world, const Vector2& screenPoint) {
  auto hits = RaycastAll(world, screenPoint);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

}  // namespace engine
