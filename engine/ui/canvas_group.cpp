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

CanvasGroup::Effect CanvasGroup::EffectAt(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  // Top-down, so a group that ignores its parents resets what lies above it.
  Effect e;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) e.Apply(**it);
  return e;
}

}  // namespace engine
