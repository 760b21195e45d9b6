#pragma once
// A text label. Font size is in canvas units, so text scales with its canvas; the regular and bold faces are
// DejaVu Sans. Text is not a pointer target unless asked (labels over input areas must not swallow drags).
#include <string>

#include "engine/content/content_friend.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;                          // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;                           // break lines at the rectangle's width
  float lineSpacing = 1.0f;
  // A rim of this colour around every letter keeps the text readable over any picture behind it; a width of
  // 0 (canvas units) draws none.
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;

  // Caret shown before this character (code points), -1 for none; input fields set it while focused.
  void SetCaret(int index) { m_caret = index; }
  int caret() const { return m_caret; }

  void Populate(const UiNode& node, UiDrawList& out) const override;

 private:
  ENGINE_CONTENT_FRIEND(Text);
  int m_caret = -1;
};

}  // namespace engine
