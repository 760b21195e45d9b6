#pragma once
// What the canvases want drawn this frame, in screen pixels (origin bottom-left, y up), back to front. Built
// without any graphics library so layout, fills and alpha can be checked headless; a draw target (the Dear
// ImGui one in windowed runs) turns it into real drawing.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class UiDrawKind { Polygon, Line, Text };

struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Polygon;
  Color color;                  // final colour, alpha included
  // Polygon: convex, points[first .. first + count) of the list.
  uint32_t first = 0, count = 0;
  bool antiAliased = true;      // off for pieces that meet other pieces edge to edge (no seams)
  // Line
  Vector2 a{0.0f}, b{0.0f};
  float thickness = 1.0f;       // pixels
  // Text
  std::string text;
  Rect rect;                    // pixels, axis-aligned
  float fontSize = 14.0f;       // pixels
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  int caret = -1;               // caret before this character (code points); -1 none
  Color outlineColor;           // alpha included
  float outlineWidth = 0.0f;    // pixels; 0 none
  // Up to this many times fontSize (and outline), as far as the lines, broken as at fontSize, still fit the
  // rectangle; 1 draws at fontSize.
  float grow = 1.0f;
};

class UiDrawList {
 public:
  void Clear() {
    commands.clear();
    points.clear();
  }
  // Points are appended by the caller first (AddPoint), then closed into one polygon.
  void AddPoint(const Vector2& p) { points.push_back(p); }
  void ClosePolygon(uint32_t first, const Color& color, bool antiAliased);
  void AddLine(const Vector2& a, const Vector2& b, const Color& color, float thickness);
  UiDrawCommand& AddText();

  // Points of a polygon command.
  const Vector2* PolygonPoints(const UiDrawCommand& c) const { return points.data() + c.first; }
  // Area covered by polygon commands (for checks of fills and shapes).
  float PolygonArea(const UiDrawCommand& c) const;

  std::vector<UiDrawCommand> commands;
  std::vector<Vector2> points;
};

}  // namespace engine
