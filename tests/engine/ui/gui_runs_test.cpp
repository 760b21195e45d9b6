#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/gui_renderer.h"

using namespace engine;

namespace {

constexpr float kWhiteU = 0.5f, kWhiteV = 0.5f;
constexpr uint32_t kOpaque = 0xFF2828C8;  // alpha in the top byte
constexpr uint32_t kHalf = 0x802828C8;
constexpr uint32_t kAlmost = 0xFE000000;

// A right triangle `side` by `side` (area side^2 / 2), textured or on the white pixel, in one colour.
struct Tri {
  float side;
  bool textured;
  uint32_t colour;
};

struct Mesh {
  std::vector<GuiVertex> vertices;
  std::vector<uint16_t> indices;
};

Mesh Build(const std::vector<Tri>& tris) {
  Mesh m;
  for (const Tri& t : tris) {
    // A glyph has every corner off the white pixel; one corner off is enough to need the texture.
    float u = t.textured ? 0.1f : kWhiteU;
    auto first = uint16_t(m.vertices.size());
    m.vertices.push_back({0, 0, u, kWhiteV, t.colour});
    m.vertices.push_back({t.side, 0, kWhiteU, kWhiteV, t.colour});
    m.vertices.push_back({0, t.side, kWhiteU, kWhiteV, t.colour});
    for (uint16_t k = 0; k < 3; ++k) m.indices.push_back(uint16_t(first + k));
  }
  return m;
}

using K = GuiRunKind;

TEST(GuiRuns, CutsWhereTheKindChangesAndFoldsSmallSolidRunsIntoTheTexturedOnes) {
  const float minArea = 50;  // a triangle of side 10 covers exactly this much
  struct Case {
    const char* what;
    std::vector<Tri> tris;
    std::vector<GuiRun> runs;
  } cases[] = {
      {"nothing", {}, {}},
      {"text only", {{10, true, kOpaque}, {10, true, kHalf}}, {{0, 6, K::Textured}}},
      {"a large opaque panel", {{20, false, kOpaque}}, {{0, 3, K::SolidOpaque}}},
      {"a large see-through panel", {{20, false, kHalf}}, {{0, 3, K::SolidBlended}}},
      {"one translucent vertex makes the triangle blended", {{20, false, kAlmost}},
       {{0, 3, K::SolidBlended}}},
      {"a panel exactly at the share is worth a switch", {{10, false, kOpaque}}, {{0, 3, K::SolidOpaque}}},
      {"a panel just under it stays textured", {{9.9f, false, kOpaque}}, {{0, 3, K::Textured}}},
      {"small solid runs between text join it into one draw",
       {{10, true, kOpaque}, {2, false, kOpaque}, {10, true, kOpaque}, {3, false, kHalf}, {10, true, kOpaque}},
       {{0, 15, K::Textured}}},
      {"small triangles of one run add up to a large one", {{8, false, kOpaque}, {8, false, kOpaque}},
       {{0, 6, K::SolidOpaque}}},
      {"a panel under text, then a bar over it",
       {{30, false, kOpaque}, {10, true, kOpaque}, {10, true, kOpaque}, {30, false, kHalf}},
       {{0, 3, K::SolidOpaque}, {3, 6, K::Textured}, {9, 3, K::SolidBlended}}},
      {"opaque then blended solids are two runs", {{20, false, kOpaque}, {20, false, kHalf}},
       {{0, 3, K::SolidOpaque}, {3, 3, K::SolidBlended}}},
      {"a small opaque run between large blended ones becomes textured",
       {{20, false, kHalf}, {2, false, kOpaque}, {20, false, kHalf}},
       {{0, 3, K::SolidBlended}, {3, 3, K::Textured}, {6, 3, K::SolidBlended}}},
  };
  for (const Case& c : cases) {
    Mesh m = Build(c.tris);
    std::vector<GuiRun> runs{{99, 99, K::SolidOpaque}};  // what was in the list before goes
    SplitGuiRuns(m.vertices.data(), m.indices.data(), unsigned(m.indices.size()), kWhiteU, kWhiteV, minArea, runs);
    EXPECT_EQ(runs, c.runs) << c.what;
    unsigned covered = 0;
    for (const GuiRun& r : runs) {
      EXPECT_EQ(r.first, covered) << c.what << ": runs follow one another";
      covered += r.count;
    }
    EXPECT_EQ(covered, m.indices.size()) << c.what << ": every index drawn once";
  }
}

TEST(GuiRuns, IndicesPickTheVerticesTheyName) {
  // The same four vertices, a textured one first: only triangles that use it are textured.
  std::vector<GuiVertex> v = {{0, 0, 0.1f, 0.1f, kOpaque},
                              {0, 0, kWhiteU, kWhiteV, kOpaque},
                              {40, 0, kWhiteU, kWhiteV, kOpaque},
                              {0, 40, kWhiteU, kWhiteV, kOpaque}};
  std::vector<uint16_t> idx = {1, 2, 3, 0, 2, 3, 3, 2, 1};
  std::vector<GuiRun> runs;
  SplitGuiRuns(v.data(), idx.data(), unsigned(idx.size()), kWhiteU, kWhiteV, 10, runs);
  EXPECT_EQ(runs, (std::vector<GuiRun>{{0, 3, K::SolidOpaque}, {3, 3, K::Textured}, {6, 3, K::SolidOpaque}}));
}

// The cells of a 4 x 3 grid of 10-pixel cells that one triangle marks, as rows of '#' (marked) and '.'.
std::vector<std::string> Marked(std::vector<GuiVertex> tri, const GuiCellGrid& grid, float clipX0, float clipY0,
                                float clipX1, float clipY1) {
  std::vector<uint16_t> idx(tri.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint16_t(i);
  std::vector<unsigned char> cells;
  GuiLayerCells(tri.data(), idx.data(), unsigned(idx.size()), grid, clipX0, clipY0, clipX1, clipY1, cells);
  std::vector<std::string> rows;
  for (int r = 0; r < grid.rows; ++r) {
    std::string row;
    for (int c = 0; c < grid.columns; ++c) row += cells.at(size_t(r * grid.columns + c)) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

GuiVertex At(float x, float y, uint32_t colour = kOpaque) { return {x, y, kWhiteU, kWhiteV, colour}; }

TEST(GuiLayerCells, MarkEveryCellATrianglesBoxReachesInsideItsClipAndNoOther) {
  const GuiCellGrid plain{0, 0, 1, 1, 10, 4, 3};
  // Display points at half the framebuffer's pixels, the display starting at (100, 50).
  const GuiCellGrid scaled{100, 50, 2, 2, 10, 4, 3};
  struct Case {
    const char* what;
    std::vector<GuiVertex> tri;
    GuiCellGrid grid;
    float clip[4];
    std::vector<std::string> rows;
  } cases[] = {
      {"inside one cell", {At(12, 12), At(18, 12), At(12, 18)}, plain, {0, 0, 40, 30}, {"....", ".#..", "...."}},
      {"across cell edges", {At(5, 5), At(25, 5), At(5, 15)}, plain, {0, 0, 40, 30}, {"###.", "###.", "...."}},
      {"a see-through triangle still counts", {At(32, 22, kHalf), At(38, 22, kHalf), At(32, 28, kHalf)}, plain,
       {0, 0, 40, 30}, {"....", "....", "...#"}},
      {"fully transparent corners leave no trace", {At(5, 5, 0x00FFFFFF), At(35, 5, 0x00FFFFFF), At(5, 25, 0x00FFFFFF)},
       plain, {0, 0, 40, 30}, {"....", "....", "...."}},
      {"one corner with alpha is enough", {At(5, 5, 0x00FFFFFF), At(15, 5, 0x01FFFFFF), At(5, 8, 0x00FFFFFF)}, plain,
       {0, 0, 40, 30}, {"##..", "....", "...."}},
      {"the clip rectangle cuts it", {At(0, 0), At(40, 0), At(0, 30)}, plain, {20, 10, 40, 30}, {"....", "..##", "..##"}},
      {"wholly outside the clip", {At(0, 0), At(9, 0), At(0, 9)}, plain, {20, 10, 40, 30}, {"....", "....", "...."}},
      {"off the framebuffer", {At(-30, -30), At(-20, -30), At(-30, -20)}, plain, {0, 0, 40, 30},
       {"....", "....", "...."}},
      {"larger than the framebuffer", {At(-100, -100), At(500, -100), At(-100, 500)}, plain, {0, 0, 40, 30},
       {"####", "####", "####"}},
      {"no height: no pixel", {At(5, 12), At(35, 12), At(20, 12)}, plain, {0, 0, 40, 30}, {"....", "....", "...."}},
      {"display origin and scale", {At(106, 56), At(108, 56), At(106, 58)}, scaled, {0, 0, 40, 30},
       {"....", ".#..", "...."}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Marked(c.tri, c.grid, c.clip[0], c.clip[1], c.clip[2], c.clip[3]), c.rows) << c.what;
}

TEST(GuiLayerCells, MarksAddUpOverCallsAndIndicesPickTheirVertices) {
  const GuiCellGrid grid{0, 0, 1, 1, 10, 4, 3};
  // Vertex 0 is far away: only the triangle that uses it reaches the last column.
  std::vector<GuiVertex> v = {At(39, 29), At(1, 1), At(8, 1), At(1, 8)};
  std::vector<uint16_t> first = {1, 2, 3}, second = {0, 2, 3};
  std::vector<unsigned char> cells;
  GuiLayerCells(v.data(), first.data(), 3, grid, 0, 0, 40, 30, cells);
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 1) << "one cell for the small triangle";
  GuiLayerCells(v.data(), second.data(), 3, grid, 0, 0, 40, 30, cells);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 12) << "the big one covers the rest, the first mark stays";
}

TEST(GuiRim, TheRimWidthGoesThroughTheTextureIdAndOtherIdsAreNoRim) {
  struct Case {
    float rim, back;
  };
  // Sixteenths of a pixel come back as they were; finer widths round to them, and nothing is thinner than one.
  const Case cases[] = {{2.0f, 2.0f}, {2.5f, 2.5f}, {3.0625f, 3.0625f}, {2.03f, 2.0f}, {0.0f, 0.0625f}, {400.0f, 400.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GuiRimOf(GuiRimTexture(c.rim)), c.back) << c.rim;
  // GL texture names and pointers stand for themselves.
  static int somewhere = 0;
  const ImTextureID others[] = {nullptr, reinterpret_cast<ImTextureID>(uintptr_t(1)),
                                reinterpret_cast<ImTextureID>(uintptr_t(0x51FFFFFF)),
                                reinterpret_cast<ImTextureID>(uintptr_t(0x53000000)), &somewhere};
  for (ImTextureID id : others) EXPECT_LT(GuiRimOf(id), 0.0f) << reinterpret_cast<uintptr_t>(id);
}

TEST(GuiRim, TheGlyphsRectangleComesBackFromItsGrownQuad) {
  // A glyph 10x20 pixels on texture coordinates 0.2..0.3 across, 0.5..0.7 up: 0.01 and 0.01 a pixel.
  const float rim = 3.0f;
  GuiVertex topLeft{100 - rim, 50 - rim, 0.2f - 0.01f * rim, 0.5f - 0.01f * rim, 0xFF000000};
  GuiVertex bottomRight{110 + rim, 70 + rim, 0.3f + 0.01f * rim, 0.7f + 0.01f * rim, 0xFF000000};
  GuiRect r = GuiRimGlyphRect(topLeft, bottomRight, rim);
  EXPECT_NEAR(r.u0, 0.2f, 1e-6f);
  EXPECT_NEAR(r.v0, 0.5f, 1e-6f);
  EXPECT_NEAR(r.u1, 0.3f, 1e-6f);
  EXPECT_NEAR(r.v1, 0.7f, 1e-6f);
  // A quad no wider than its rim on both sides holds no glyph: nothing of the atlas is inside.
  GuiVertex narrow = bottomRight;
  narrow.x = topLeft.x + 2.0f * rim;
  EXPECT_EQ(GuiRimGlyphRect(topLeft, narrow, rim), GuiRect{});
}

}  // namespace
