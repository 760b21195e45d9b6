#pragma once
// Base of every drawn UI element. The element's colour is what content and tweens set; buttons and toggles
// tint it separately (cross-fade colour and alpha), so a tween of `color` and a press tint never fight.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;   // can be hit by the pointer (blocks what lies below)

  // Tint of selectables (multiplies `color`) and visibility fade (multiplies alpha), both immediate.
  void CrossFadeColor(const Color& tint) { m_tint = tint; }
  void CrossFadeAlpha(float alpha) { m_fadeAlpha = alpha; }
  const Color& crossFadeColor() const { return m_tint; }
  float crossFadeAlpha() const { return m_fadeAlpha; }

  RectTransform* rectTransform() const;
  // Colour as drawn at a node: colour x tint, alpha x fade x canvas groups.
  Color DrawColor(const UiNode& node) const;

  // Appends this element's drawing for its place in the tree.
  virtual void Populate(const UiNode& node, UiDrawList& out) const = 0;
  // Whether a point in local space counts as a hit (the whole rectangle by default).
  virtual bool IsRaycastLocationValid(const Vector2& local, const UiNode& node) const;

 private:
  UiPartsMark m_partsMark;
  Color m_tint = Color::White();
  float m_fadeAlpha = 1.0f;
};

}  // namespace engine
