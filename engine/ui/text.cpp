/*
 * Turns a label into a single text draw command in screen pixels: the node's rectangle becomes an
 * axis-aligned pixel box, and sizes in canvas units are multiplied by the scale of its matrix.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

void Text::Populate(const UiNode& node, UiDrawList& out) const {
  Color c = DrawColor(node);
  // An empty text with a caret of 0 or more still goes on, so an empty field can show its caret.
  if (c.a <= 0.0f || (text.empty() && m_caret < 0)) return;
  const Matrix4x4& m = node.localToScreen;
  Vector3 corners[4] = {{node.rect.xMin(), node.rect.yMin(), 0}, {node.rect.xMin(), node.rect.yMax(), 0},
                        {node.rect.xMax(), node.rect.yMax(), 0}, {node.rect.xMax(), node.rect.yMin(), 0}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector3& p : corners) {
    p = MultiplyPoint(m, p);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Pixels per canvas unit along the element's up axis.
  Vector3 up = MultiplyVector(m, Vector3(0, 1, 0));
  float scale = std::sqrt(up.x * up.x + up.y * up.y);
  UiDrawCommand& cmd = out.AddText();
  cmd.color = c;
  cmd.text = text;
  cmd.rect = Rect::MinMax(x0, y0, x1, y1);
  cmd.fontSize = static_cast<float>(fontSize) * scale;
  cmd.lineSpacing = lineSpacing;
  cmd.alignment = alignment;
  cmd.bold = bold;
  cmd.wrap = wrap;
  cmd.caret = m_caret;
  if (node.rootCanvas && node.rootCanvas->textScale > 1.0f) cmd.grow = node.rootCanvas->textScale;
  if (outlineWidth > 0.0f) {
    cmd.outlineColor = outlineColor;
    // Dividing by the label's own alpha keeps just the fade: color.a 0.5 drawn at c.a 0.25 halves
    // the outline's alpha.
    cmd.outlineColor.a *= c.a / (color.a > 0.0f ? color.a : 1.0f);
    cmd.outlineWidth = outlineWidth * scale;
  }
}

}  // namespace engine
