#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {

void CanvasGroup::Effect::Apply(const GameObject& object) { Apply(PartsOf(object).groups); }

void CanvasGroup::Effect::Apply(const std::vector<CanvasGroup*>& groups) {
  for (const CanvasGroup* g : groups) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) *this = Effect{};
    alpha *= Mathf::Clamp01(g->alpha);
    interactable = interactable && g->interactable;
    blocksRaycasts = blocksRaycasts && g->blocksRaycasts;
  }
}

namespace {

// Top-down, so a group that ignores its parents resets what lies above it; recursing up the chain keeps it
// off the heap (buttons ask every frame).
void FoldFromTop(const Transform& t, CanvasGroup::Effect& e) {
  if (const Transform* parent = t.parent()) FoldFromTop(*parent, e);
  e.Apply(t.gameObject());
}

}  // namespace

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject& object) {
  Effect e;
  FoldFromTop(object.transform(), e);
  return e;
}

}  // namespace engine
