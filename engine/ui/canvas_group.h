#pragma once
// Alpha and input switches for a whole subtree of UI elements, the handle that fades and tweens drive.
// Groups multiply down the tree (alpha) or combine with "and" (interactable, blocksRaycasts) until a group
// that ignores its parents.
#include "engine/core/component.h"
#include "engine/content/content_friend.h"
#include "engine/ui/ui_parts.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;           // 0..1, multiplies every graphic below
  bool interactable = true;     // buttons, toggles and fields below react to input
  bool blocksRaycasts = true;   // graphics below can be hit by the pointer
  bool ignoreParentGroups = false;

  // Combined effect of every enabled group at or above an object.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds the groups on one object (top of a subtree walk) into the effect inherited from above.
    void Apply(const GameObject& object);
    void Apply(const std::vector<CanvasGroup*>& groups);  // the groups of one object, found already
  };
  static Effect EffectAt(const GameObject& object);


 private:
  UiPartsMark m_partsMark;
};

}  // namespace engine
