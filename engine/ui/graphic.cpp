/*
 * Shared base behaviour of drawn elements: finding their rectangle, working out the colour to draw
 * and testing pointer hits.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return PartsOf(gameObject()).rectTransform; }

Color Graphic::DrawColor(const UiNode& node) const {
  Color c = color * m_tint;
  // Fade and group alpha leave red, green and blue alone.
  c.a *= m_fadeAlpha * node.group.alpha;
  return c;
}

bool Graphic::IsRaycastLocationValid(const Vector2& local, const UiNode& node) const {
  return node.rect.Contains(local);
}

}  // namespace engine
