#pragma once
// A coloured picture: the element's rectangle (no sprite) or a procedural sprite. A filled image shows only a
// part of itself, from an edge (vertical, horizontal) or sweeping round the centre (radial), the way aiming
// bars, timers and progress rings are drawn.
#include "engine/content/content_friend.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;   // radial fills
  bool preserveAspect = false; // keep the sprite's own width / height inside the rectangle

  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);  // kept within 0..1

  void Populate(const UiNode& node, UiDrawList& out) const override;

 private:
  ENGINE_CONTENT_FRIEND(Image);
  float m_fillAmount = 1.0f;
};

}  // namespace engine
