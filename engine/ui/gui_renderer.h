#pragma once
// Draws Dear ImGui's draw data with the engine's own GL objects: two small programs linked through the program
// binary cache like the scene's, one vertex and one index stream filled once a frame, the font atlas as a
// texture, scissor rectangles in framebuffer pixels. Only what GL 3.3 core, GLES 3.0 and WebGL 2 all have.
//
// Dear ImGui draws everything textured and blended, solid fills too (from the atlas' white pixel). A large run
// of untextured triangles (every vertex on the white pixel: a panel, a bar) is drawn with a program that only
// passes the vertex colour on, and when every vertex is fully opaque also with blending off: the same pixels,
// without a texture fetch and without reading back and blending what lies under them. Each switch cuts a
// command's one draw in two, and a driver copies what it is handed at every draw, so only runs covering a good
// part of the screen are worth one: smaller ones stay in the textured run around them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_program.h"

struct ImDrawData;
struct ImFontAtlas;
typedef void* ImTextureID;

namespace engine {

// One vertex as Dear ImGui lays it out: position, texture coordinates, colour as 0xAABBGGRR.
struct GuiVertex {
  float x, y, u, v;
  uint32_t rgba;
};

enum class GuiRunKind { Textured, SolidBlended, SolidOpaque };

struct GuiRun {
  unsigned first = 0, count = 0;  // indices into the command's triangles' index list
  GuiRunKind kind = GuiRunKind::Textured;
  bool operator==(const GuiRun&) const = default;
};

// Outlined text's rim drawn in one pass: a command whose texture id is `GuiRimTexture(rim)` holds quads (each
// made by ImDrawList::PrimRectUV on the font atlas) that are a glyph's quad grown by `rim` pixels on every side.
// Each pixel gets the coverage of the glyph moved by the rim in eight directions, blended as if eight copies had
// been drawn one over the other, from one quad in place of eight.
ImTextureID GuiRimTexture(float rimPixels);
// The rim in pixels (a sixteenth of a pixel apart) a texture id from GuiRimTexture stands for, or a negative value.
float GuiRimOf(ImTextureID texture);

// The glyph's own texture rectangle (u0, v0, u1, v1) inside one rim quad: its corners `topLeft`, `bottomRight`.
struct GuiRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool operator==(const GuiRect&) const = default;
};
GuiRect GuiRimGlyphRect(const GuiVertex& topLeft, const GuiVertex& bottomRight, float rimPixels);

// A solid run covering less than this share of the display stays textured.
constexpr float kGuiMinSolidShare = 1.0f / 40.0f;

// One command's `count` indices (whole triangles; `indices` index `vertices`) cut into runs of one kind, each
// kind different from the one before. A solid run whose triangles cover less than `minArea` (in the vertices'
// units) joins the textured one. A triangle is solid when all three vertices sample the white pixel at (whiteU, whiteV), opaque when
// all three have full alpha.
void SplitGuiRuns(const GuiVertex* vertices, const uint16_t* indices, unsigned count, float whiteU, float whiteV,
                  float minArea, std::vector<GuiRun>& out);

// Side in framebuffer pixels of the square cells the interface's layer is copied by.
constexpr int kGuiLayerCell = 32;

// Cells over a framebuffer, row 0 at the top; a vertex at (x, y) is at ((x - originX) * scaleX, (y - originY) *
// scaleY) framebuffer pixels.
struct GuiCellGrid {
  float originX = 0, originY = 0, scaleX = 1, scaleY = 1;
  int cell = kGuiLayerCell, columns = 0, rows = 0;
};

// Marks (sets to 1) in `cells` (columns * rows, row by row; resized to that if smaller) every cell that the box
// around one of the `count` indices' triangles reaches inside the clip rectangle (framebuffer pixels, x0 y0 x1
// y1). A triangle whose three vertices have zero alpha draws nothing and marks nothing.
void GuiLayerCells(const GuiVertex* vertices, const uint16_t* indices, unsigned count, const GuiCellGrid& grid,
                   float clipX0, float clipY0, float clipX1, float clipY1, std::vector<unsigned char>& cells);

class GuiRenderer {
 public:
  GuiRenderer();
  ~GuiRenderer();
  GuiRenderer(const GuiRenderer&) = delete;
  GuiRenderer& operator=(const GuiRenderer&) = delete;

  // Links the programs and uploads the atlas' pixels (its texture id is set to ours); false with the reason.
  // The context must be current from here to Shutdown.
  bool Init(GlFlavor flavor, ImFontAtlas& atlas, std::string& error);
  void Shutdown();
  // Draws into the framebuffer bound now; leaves blending, scissor, depth test and culling off.
  void Render(const ImDrawData* data);

  int programsFromCache() const;
  int programsCompiled() const;

 private:
  // Draws this frame's lists, or (`lastFrames`) the copy of the last frame's kept beside them.
  void DrawLists(const ImDrawData* data, bool lastFrames, int fbWidth, int fbHeight);
  void SetProjection(const ImDrawData* data);
  void MarkCells(const ImDrawData* data, int fbWidth, int fbHeight);
  void CopyLayer(const ImDrawData* data, int fbWidth, int fbHeight);
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace engine
