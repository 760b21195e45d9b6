#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
