// Dear ImGui side of the canvases: draw lists into the background ImDrawList, text in the window's fonts.
#include "engine/ui/imgui_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/gui_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The context is null until ImGui is set up, so it is tested before the frame flag is read. The
// flag is true only between NewFrame and the end of that frame, the span in which draw calls may
// be recorded.
bool InFrame() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  return ctx && ctx->WithinFrameScope;
}

// When the window has no font for the style, ImGui's current font stands in, so the result can be
// measured and drawn with.
ImFont* PickFont(bool bold) {
  if (ImFont* f = GuiFont(bold ? GuiFontStyle::Bold : GuiFontStyle::Regular)) return f;
  return ImGui::GetFont();
}

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Canvas pixels (origin bottom-left, y up) to ImGui display coordinates (origin top-left, y down).
struct Mapping {
  // The flip happens in canvas pixels, before scaling. With an 800x600 canvas on a 1600x1200
  // display both scales are 2, so (0, 600) maps to (0, 0) and (0, 0) maps to (0, 1200).
  float sx, sy, height;
  ImVec2 operator()(const Vector2& p) const { return {p.x * sx, (height - p.y) * sy}; }
};

Mapping CurrentMapping() {
  const ImGuiIO& io = ImGui::GetIO();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {io.DisplaySize.x > 0 ? io.DisplaySize.x / w : 1.0f, io.DisplaySize.y > 0 ? io.DisplaySize.y / h : 1.0f, h};
}

void DrawPolygon(ImDrawList& dl, const UiDrawList& list, const UiDrawCommand& c, const Mapping& map,
                 std::vector<ImVec2>& pts) {
  pts.clear();
  const Vector2* p = list.PolygonPoints(c);
  for (uint32_t i = 0; i < c.count; ++i) pts.push_back(map(p[i]));
  // ImGui fringes anti-aliased fills outward only for points clockwise on screen.
  float twice = 0.0f;
  // Shoelace sum, twice the signed area. With y down a positive sum means clockwise: (0,0),
  // (10,0), (10,10) gives 100 and stays, while the reverse order gives -100 and is turned round.
  for (size_t i = 0; i < pts.size(); ++i) {
    const ImVec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  if (twice < 0.0f) std::reverse(pts.begin(), pts.end());
  // The draw list is shared with everything else drawn behind the windows, so the flags are put
  // back after this one fill.
  ImDrawListFlags saved = dl.Flags;
  if (!c.antiAliased) dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  dl.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), ToImColor(c.color));
  dl.Flags = saved;
}

// Byte offset of code point `index` in text.
size_t ByteOfCodePoint(const std::string& text, int index) {
  size_t i = 0;
  for (int n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n++ == index) return i;
  }
  return text.size();
}

void DrawText(ImDrawList& dl, const UiDrawCommand& c, const Mapping& map) {
  float size = c.fontSize * map.sy;
  if (size <= 0.5f) return;
  ImFont* font = PickFont(c.bold);
  // Word wrapping takes a scale relative to the font's own size, while measuring and drawing take
  // the pixel size itself.
  float scale = size / font->FontSize;
  ImVec2 topLeft = map({c.rect.xMin(), c.rect.yMax()});
  ImVec2 bottomRight = map({c.rect.xMax(), c.rect.yMin()});
  float width = bottomRight.x - topLeft.x;

  struct Line {
    const char *begin, *end;
  };
  std::vector<Line> lines;
  const char* s = c.text.c_str();
  const char* end = s + c.text.size();
  // The test is <= so that empty text, or text ending in a newline, still yields a last empty line
  // for the caret to stand on: "a\n" gives two lines.
  while (s <= end) {
    const char* nl = std::find(s, end, '\n');
    const char* cur = s;
    // The body runs at least once, so a blank line between two newlines keeps its row. Spaces at a
    // wrap point are skipped, so the next row does not start indented.
    do {
      const char* cut = c.wrap && width > 0 ? font->CalcWordWrapPositionA(scale, cur, nl, width) : nl;
      if (cut == cur && cut < nl) cut = cur + 1;  // a word wider than the box: at least one byte per line
      lines.push_back({cur, cut});
      cur = cut;
      while (cur < nl && *cur == ' ') ++cur;
    } while (cur < nl);
    if (nl == end) break;
    s = nl + 1;
  }

  float lineHeight = size * c.lineSpacing;
  float total = lineHeight * static_cast<float>(lines.size());
  // The alignment value counts row by row, three columns to a row: 5 gives row 1 and column 2, the
  // middle row at the right edge.
  int row = static_cast<int>(c.alignment) / 3, column = static_cast<int>(c.alignment) % 3;
  float y = row == 0 ? topLeft.y : row == 1 ? (topLeft.y + bottomRight.y - total) * 0.5f : bottomRight.y - total;
  ImU32 col = ToImColor(c.color);
  // The caret becomes a pointer into the same buffer as the line bounds, so the two can be
  // compared directly.
  const char* caretAt = c.caret >= 0 ? c.text.c_str() + ByteOfCodePoint(c.text, c.caret) : nullptr;
  for (const Line& line : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
    float x = column == 0 ? topLeft.x : column == 1 ? (topLeft.x + bottomRight.x - w) * 0.5f : bottomRight.x - w;
    dl.AddText(font, size, ImVec2(x, y), col, line.begin, line.end);
    // Where one wrapped line ends on the byte that starts the next, the caret goes to the next
    // line. The last line also takes a caret at its very end. Clearing the pointer keeps it from
    // being drawn twice.
    if (caretAt && caretAt >= line.begin && (caretAt < line.end || (caretAt == line.end && &line == &lines.back()))) {
      float cx = x + font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, caretAt).x;
      dl.AddLine(ImVec2(cx, y), ImVec2(cx, y + lineHeight), col, std::max(1.0f, size / 16.0f));
      caretAt = nullptr;
    }
    y += lineHeight;
  }
}

void Draw(const UiDrawList& list) {
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  Mapping map = CurrentMapping();
  // One point buffer serves all polygons of the list, so its memory is reused from command to
  // command. Commands are added in list order, so later ones paint over earlier ones.
  std::vector<ImVec2> pts;
  for (const UiDrawCommand& c : list.commands) {
    switch (c.kind) {
      case UiDrawKind::Polygon: DrawPolygon(dl, list, c, map, pts); break;
      case UiDrawKind::Line: dl.AddLine(map(c.a), map(c.b), ToImColor(c.color), c.thickness * map.sy); break;
      case UiDrawKind::Text: DrawText(dl, c, map); break;
    }
  }
}

class ImGuiCanvasTarget final : public UiDrawTarget {
 public:
  void Submit(const UiDrawList& list) override {
    if (InFrame()) Draw(list);
  }
};

}  // namespace

std::shared_ptr<GuiBackend> MakeImGuiGuiBackend();  // imgui_gui_backend.cpp

namespace ImGuiUi {

bool FrameOpen() { return InFrame(); }

UiDrawTarget* CanvasTargetIfFrameOpen() {
  static ImGuiCanvasTarget target;
  return InFrame() ? &target : nullptr;
}

GuiBackend* GuiBackendIfFrameOpen() {
  // The backend is made on the first call, even when no frame is open, and then lives until the
  // program ends. Callers get a plain pointer and do not own it.
  static std::shared_ptr<GuiBackend> backend = MakeImGuiGuiBackend();
  return InFrame() ? backend.get() : nullptr;
}

}  // namespace ImGuiUi

}  // namespace engine
