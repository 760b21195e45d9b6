// Dear ImGui side of the canvases: draw lists into the background ImDrawList, text in the window's fonts.
#include "engine/ui/imgui_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/screen.h"
#include "engine/platform/gui_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_renderer.h"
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

// A text command's lines as they are drawn: where each starts (ImGui display coordinates) and how wide it is.
struct TextLine {
  const char *begin, *end;
  float x, y, width;
};
struct TextLayout {
  ImFont* font = nullptr;
  float size = 0, lineHeight = 0;
  std::vector<TextLine> lines;
};

// The lines point into c.text: c must outlive the layout.
TextLayout LayOutAtSize(ImFont* font, const UiDrawCommand& c, const Mapping& map, float fontSize);

// At the command's size, or larger by up to its grow where the lines as broken at its size fit its rectangle.
TextLayout LayOutText(ImFont* font, const UiDrawCommand& c, const Mapping& map) {
  TextLayout base = LayOutAtSize(font, c, map, c.fontSize);
  if (!(c.grow > 1.0f) || base.lines.empty()) return base;
  const float width = c.rect.width * map.sx, height = c.rect.height * map.sy;
  float widest = 0.0f;
  for (const TextLine& line : base.lines) widest = std::max(widest, line.width);
  const float tall = base.lineHeight * static_cast<float>(base.lines.size());
  if (!(width > 0.0f) || !(height > 0.0f) || !(widest > 0.0f) || !(tall > 0.0f)) return base;
  // A little short of a full fit: the wrapping measures each glyph on its own and may find a line a hair wider.
  const float grow = std::min({c.grow, 0.97f * width / widest, height / tall});
  if (!(grow > 1.0f)) return base;
  TextLayout out = LayOutAtSize(font, c, map, c.fontSize * grow);
  // Glyph widths round with the size: a line that no longer fits breaks anew, and the text keeps its size.
  return out.lines.size() == base.lines.size() ? out : base;
}

TextLayout LayOutAtSize(ImFont* font, const UiDrawCommand& c, const Mapping& map, float fontSize) {
  TextLayout out;
  out.font = font;
  out.size = fontSize * map.sy;
  if (out.size <= 0.5f || !font) return out;
  float size = out.size;
  float scale = size / font->FontSize;
  ImVec2 topLeft = map({c.rect.xMin(), c.rect.yMax()});
  ImVec2 bottomRight = map({c.rect.xMax(), c.rect.yMin()});
  float width = bottomRight.x - topLeft.x;

  std::vector<TextLine>& lines = out.lines;
  const char* s = c.text.c_str();
  const char* end = s + c.text.size();
  while (s <= end) {
    const char* nl = std::find(s, end, '\n');
    const char* cur = s;
    do {
      const char* cut = c.wrap && width > 0 ? font->CalcWordWrapPositionA(scale, cur, nl, width) : nl;
      if (cut == cur && cut < nl) cut = cur + 1;  // a word wider than the box: at least one byte per line
      lines.push_back({cur, cut, 0, 0, 0});
      cur = cut;
      while (cur < nl && *cur == ' ') ++cur;
    } while (cur < nl);
    if (nl == end) break;
    s = nl + 1;
  }

  out.lineHeight = size * c.lineSpacing;
  float total = out.lineHeight * static_cast<float>(lines.size());
  int row = static_cast<int>(c.alignment) / 3, column = static_cast<int>(c.alignment) % 3;
  float y = row == 0 ? topLeft.y : row == 1 ? (topLeft.y + bottomRight.y - total) * 0.5f : bottomRight.y - total;
  for (TextLine& line : lines) {
    // A trailing space takes no ink; leaving it out keeps centred lines where the eye finds them too.
    const char* inkEnd = line.end;
    while (inkEnd > line.begin && inkEnd[-1] == ' ') --inkEnd;
    line.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
    float w = line.width;
    line.x = column == 0 ? topLeft.x : column == 1 ? (topLeft.x + bottomRight.x - w) * 0.5f : bottomRight.x - w;
    line.y = y;
    if (inkEnd != line.end) line.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, inkEnd).x;
    y += out.lineHeight;
  }
  return out;
}

// The rim around a text's letters: each glyph's quad grown by the rim, placed where the letters' own glyphs go,
// for the interface's renderer to fill with the glyph moved by the rim every way.
void DrawRim(ImDrawList& dl, const TextLayout& layout, float rim, ImU32 color) {
  const ImFont* font = layout.font;
  const float scale = layout.size / font->FontSize;
  dl.PushTextureID(GuiRimTexture(rim));
  for (const TextLine& line : layout.lines) {
    // Where the letters land: Dear ImGui puts a line's start on whole pixels.
    const float x0 = std::floor(line.x), y = std::floor(line.y);
    float x = x0;
    for (const char* s = line.begin; s < line.end;) {
      unsigned int cp = static_cast<unsigned char>(*s);
      if (cp < 0x80) {
        ++s;
      } else {
        s += ImTextCharFromUtf8(&cp, s, line.end);
        if (cp == 0) break;
      }
      if (cp == '\r' || cp == '\n') continue;
      const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(cp));
      if (!glyph) continue;
      if (glyph->Visible) {
        float gx0 = x + glyph->X0 * scale, gx1 = x + glyph->X1 * scale;
        float gy0 = y + glyph->Y0 * scale, gy1 = y + glyph->Y1 * scale;
        if (gx1 > gx0 && gy1 > gy0) {
          // The texture coordinates carry on past the glyph at the same rate as the quad grows.
          float gu = (glyph->U1 - glyph->U0) / (gx1 - gx0) * rim, gv = (glyph->V1 - glyph->V0) / (gy1 - gy0) * rim;
          dl.PrimReserve(6, 4);
          dl.PrimRectUV(ImVec2(gx0 - rim, gy0 - rim), ImVec2(gx1 + rim, gy1 + rim),
                        ImVec2(glyph->U0 - gu, glyph->V0 - gv), ImVec2(glyph->U1 + gu, glyph->V1 + gv), color);
        }
      }
      x += glyph->AdvanceX * scale;
    }
  }
  dl.PopTextureID();
}

void DrawText(ImDrawList& dl, const UiDrawCommand& c, const Mapping& map) {
  TextLayout layout = LayOutText(PickFont(c.bold), c, map);
  if (layout.lines.empty()) return;
  ImU32 col = ToImColor(c.color);
  // At least two pixels, so small text (a far health bar's number) keeps a rim that reads.
  float rim = c.outlineWidth > 0.0f ? std::max(2.0f, c.outlineWidth * map.sy) : 0.0f;
  if (rim > 0.0f && c.outlineColor.a > 0.0f) DrawRim(dl, layout, rim, ToImColor(c.outlineColor));
  const char* caretAt = c.caret >= 0 ? c.text.c_str() + ByteOfCodePoint(c.text, c.caret) : nullptr;
  for (const TextLine& line : layout.lines) {
    dl.AddText(layout.font, layout.size, ImVec2(line.x, line.y), col, line.begin, line.end);
    if (caretAt && caretAt >= line.begin && (caretAt < line.end || (caretAt == line.end && &line == &layout.lines.back()))) {
      float cx = line.x + layout.font->CalcTextSizeA(layout.size, FLT_MAX, 0.0f, line.begin, caretAt).x;
      dl.AddLine(ImVec2(cx, line.y), ImVec2(cx, line.y + layout.lineHeight), col, std::max(1.0f, layout.size / 16.0f));
      caretAt = nullptr;
    }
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

std::optional<Rect> TextInk(const UiDrawCommand& text) {
  if (text.kind != UiDrawKind::Text) return std::nullopt;
  ImFont* font = GuiMeasuringFont(text.bold ? GuiFontStyle::Bold : GuiFontStyle::Regular);
  if (!font) return std::nullopt;
  // In screen pixels: y down from the top here, turned back to the screen's y up below.
  float height = static_cast<float>(Screen::height());
  TextLayout layout = LayOutText(font, text, Mapping{1.0f, 1.0f, height});
  float x0 = FLT_MAX, x1 = -FLT_MAX, top = FLT_MAX, bottom = -FLT_MAX;
  for (const TextLine& line : layout.lines) {
    if (line.width <= 0.0f) continue;
    x0 = std::min(x0, line.x);
    x1 = std::max(x1, line.x + line.width);
    top = std::min(top, line.y);
    bottom = std::max(bottom, line.y + layout.lineHeight);
  }
  if (x1 < x0) return Rect{text.rect.center().x, text.rect.center().y, 0.0f, 0.0f};
  return Rect::MinMax(x0, height - bottom, x1, height - top);
}

}  // namespace ImGuiUi

}  // namespace engine
