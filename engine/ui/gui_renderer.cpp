/*
 * Draws Dear ImGui's draw data with OpenGL and avoids repeating work while the interface stands
 * still. Render gathers the vertices and indices of the draw lists into one stream and compares it
 * with the last one drawn. A changed frame goes straight to the bound framebuffer through
 * DrawLists; a repeated one is drawn once into a layer texture, and MarkCells and CopyLayer then
 * bring over just the cells it touched. Init has to succeed before Render does anything, and calls
 * that reach OpenGL need its context current. The free functions above the renderer hold the
 * arithmetic for rims, runs and cells and make no OpenGL calls.
 */
#include "engine/ui/gui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/gl.h"
#include "engine/render/gl_texture.h"

namespace engine {
namespace {

// With RIM defined, each vertex also carries its glyph's rectangle in the atlas. The four corners
// of a quad hold the same rectangle, so interpolation hands every pixel that same value.
const char* const kGuiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
#ifdef RIM
layout(location = 3) in vec4 aRect;
out vec4 vRect;
#endif
void main() {
#ifdef RIM
  vRect = aRect;
#endif
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// One source gives three programs: SOLID skips the texture read, RIM draws an outline in a single
// pass, and the plain one multiplies colour by texel. For the rim, two copies that each cover a
// pixel at 0.5 leave under = 0.25, so the pixel gets alpha 0.75. The factor 0.7071 puts the
// diagonal copies at the same distance as the straight ones.
const char* const kGuiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#if defined(SOLID)
void main() { fragColor = vColor; }
#elif defined(RIM)
uniform sampler2D uTexture;
uniform float uRim;
in vec4 vRect;
// A copy moved by (dx, dy) pixels covers this pixel where the glyph's rectangle does, by the atlas' alpha there.
float Copy(vec2 ux, vec2 uy, float dx, float dy) {
  vec2 uv = vUv - ux * dx - uy * dy;
  float inside = step(vRect.x, uv.x) * step(uv.x, vRect.z) * step(vRect.y, uv.y) * step(uv.y, vRect.w);
  return 1.0 - vColor.a * inside * texture(uTexture, uv).a;
}
void main() {
  // Texture coordinates per pixel across and up the screen; the rim's eight directions are symmetric.
  vec2 ux = dFdx(vUv) * uRim, uy = dFdy(vUv) * uRim;
  const float d = 0.7071;
  // Eight blended layers of one colour leave it at 1 - (1 - a1)(1 - a2)...: what stays of the colour under them.
  float under = Copy(ux, uy, 1.0, 0.0) * Copy(ux, uy, -1.0, 0.0) * Copy(ux, uy, 0.0, 1.0) * Copy(ux, uy, 0.0, -1.0) *
                Copy(ux, uy, d, d) * Copy(ux, uy, -d, d) * Copy(ux, uy, d, -d) * Copy(ux, uy, -d, -d);
  fragColor = vec4(vColor.rgb, 1.0 - under);
}
#else
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
#endif
)";

// SplitGuiRuns and GuiLayerCells take the index stream as uint16_t pointers, so a build with
// 32-bit ImDrawIdx has to stop here.
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t), "the interface's index stream is 16-bit");
// ImGui's vertices are reinterpreted as GuiVertex without copying, which holds only while size and
// field offsets agree.
static_assert(sizeof(ImDrawVert) == sizeof(GuiVertex) && offsetof(ImDrawVert, pos) == offsetof(GuiVertex, x) &&
              offsetof(ImDrawVert, uv) == offsetof(GuiVertex, u) && offsetof(ImDrawVert, col) == offsetof(GuiVertex, rgba));
// Opacity tests read alpha as rgba >> 24, so it must sit in the top byte.
static_assert(IM_COL32_A_SHIFT == 24);

// A rim is passed to ImGui as a made-up texture id: the top byte of the low 32 bits is the tag and
// the 24 bits below it hold the width. Real texture names must stay out of the tagged range.
constexpr uintptr_t kRimTag = 0x52000000u, kRimTagMask = 0xFF000000u;

}  // namespace

// Packs the width in sixteenths of a pixel: 1.5 becomes 24, giving the id 0x52000018. The clamp
// keeps the number at 1 or more and within 24 bits, so it can't spill into the tag.
ImTextureID GuiRimTexture(float rimPixels) {
  auto sixteenths = uintptr_t(std::clamp(std::lround(rimPixels * 16.0f), 1L, long(~kRimTagMask & 0xFFFFFFFFu)));
  return reinterpret_cast<ImTextureID>(kRimTag | sixteenths);
}

// Undoes GuiRimTexture: 0x52000018 gives 24 / 16 = 1.5. An ordinary texture gives -1, which
// callers test as rim < 0.
float GuiRimOf(ImTextureID texture) {
  auto id = reinterpret_cast<uintptr_t>(texture);
  // The second test turns away 64-bit ids whose low half merely happens to look like a tag.
  if ((id & kRimTagMask & 0xFFFFFFFFu) != kRimTag || id > 0xFFFFFFFFu) return -1.0f;
  return float(id & ~kRimTagMask & 0xFFFFFFFFu) / 16.0f;
}

// Takes the top left and bottom right corners of a quad grown by `rim` on each side and returns
// the glyph's own part of the atlas. With a width of 20, a rim of 2 and u from 0.1 to 0.3, the
// inset is 0.2 / 20 * 2 = 0.02, so u runs from 0.12 to 0.28.
GuiRect GuiRimGlyphRect(const GuiVertex& a, const GuiVertex& c, float rim) {
  float w = c.x - a.x, h = c.y - a.y;
  // Written as a negated test so that NaN sizes are refused too; it also keeps the divisions below
  // away from zero.
  if (!(w > 2.0f * rim && h > 2.0f * rim)) return {};  // not a grown glyph: the rectangle holds nothing
  float gu = (c.u - a.u) / w * rim, gv = (c.v - a.v) / h * rim;
  return {a.u + gu, a.v + gv, c.u - gu, c.v - gv};
}

// Cuts one command's triangles into consecutive runs of one kind, so large plain areas can be
// drawn without reading the atlas. Triangles are never reordered, because blending depends on
// their order. A run's `first` counts from `idx`, not from the start of the whole stream.
void SplitGuiRuns(const GuiVertex* vtx, const uint16_t* idx, unsigned count, float whiteU, float whiteV,
                  float minArea, std::vector<GuiRun>& out) {
  out.clear();
  float runArea = 0;
  // Judges the run that has just ended: a solid one below minArea isn't worth a program switch and
  // becomes textured, which looks the same because its vertices sample the atlas' white pixel. It
  // must run before runArea is reset for the next run.
  auto settle = [&] {
    if (!out.empty() && out.back().kind != GuiRunKind::Textured && runArea < minArea)
      out.back().kind = GuiRunKind::Textured;
  };
  // Whole triangles only; one or two leftover indices are ignored.
  for (unsigned t = 0; t + 3 <= count; t += 3) {
    const GuiVertex* v[3] = {&vtx[idx[t]], &vtx[idx[t + 1]], &vtx[idx[t + 2]]};
    bool opaque = true, textured = false;
    for (const GuiVertex* p : v) {
      // The comparison is exact: a single vertex off the white pixel makes the whole triangle
      // textured.
      textured |= p->u != whiteU || p->v != whiteV;
      opaque &= (p->rgba >> 24 & 0xFF) == 0xFF;
    }
    // Half the cross product of two edges; the absolute value accepts either winding.
    float area = 0.5f * std::abs((v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y));
    GuiRunKind kind = textured ? GuiRunKind::Textured : opaque ? GuiRunKind::SolidOpaque : GuiRunKind::SolidBlended;
    if (out.empty() || out.back().kind != kind) {
      settle();
      out.push_back({t, 3, kind});
      runArea = 0;
    } else {
      out.back().count += 3;
    }
    runArea += area;
  }
  // The last run has no successor to trigger this inside the loop.
  settle();
  // Runs that became textured join their textured neighbours.
  size_t kept = 0;
  // Compacts in place; kept never passes r, so no run is overwritten before it is read. Adding
  // counts is enough because neighbouring runs are contiguous: textured 6, demoted 3 and textured
  // 9 become one run of 18.
  for (size_t r = 0; r < out.size(); ++r) {
    if (kept > 0 && out[kept - 1].kind == out[r].kind)
      out[kept - 1].count += out[r].count;
    else
      out[kept++] = out[r];
  }
  out.resize(kept);
}

// Marks every cell touched by a triangle's bounding box within the clip rectangle, which is given
// in framebuffer pixels. The box may mark more than the triangle covers; that costs some copying
// of transparent pixels but loses nothing. Marks from earlier calls stay, so the caller can gather
// many commands into one grid.
void GuiLayerCells(const GuiVertex* vertices, const uint16_t* indices, unsigned count, const GuiCellGrid& grid,
                   float clipX0, float clipY0, float clipX1, float clipY1, std::vector<unsigned char>& cells) {
  const float cell = float(grid.cell);
  cells.resize(size_t(grid.columns) * size_t(grid.rows), 0);
  for (unsigned t = 0; t + 3 <= count; t += 3) {
    const GuiVertex* v[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
    // The OR of the three colours has a zero top byte only when all three alphas are zero.
    if (((v[0]->rgba | v[1]->rgba | v[2]->rgba) >> 24) == 0) continue;  // fully transparent: leaves no trace
    // Vertices are in ImGui's points while cells and clip are in pixels, hence the shift and
    // scale.
    auto px = [&](float x) { return (x - grid.originX) * grid.scaleX; };
    auto py = [&](float y) { return (y - grid.originY) * grid.scaleY; };
    float x0 = std::max(px(std::min({v[0]->x, v[1]->x, v[2]->x})), clipX0);
    float x1 = std::min(px(std::max({v[0]->x, v[1]->x, v[2]->x})), clipX1);
    float y0 = std::max(py(std::min({v[0]->y, v[1]->y, v[2]->y})), clipY0);
    float y1 = std::min(py(std::max({v[0]->y, v[1]->y, v[2]->y})), clipY1);
    if (!(x1 > x0 && y1 > y0)) continue;  // no pixel centre can be inside (NaN lands here too)
    // With 16-pixel cells, a box from x = 10 to 40 marks columns 0 to 2. A box ending on the
    // framebuffer's right edge may compute one column too many, which the min takes back.
    int c0 = std::max(0, int(x0 / cell)), c1 = std::min(grid.columns - 1, int(x1 / cell));
    int r0 = std::max(0, int(y0 / cell)), r1 = std::min(grid.rows - 1, int(y1 / cell));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) cells[size_t(r) * size_t(grid.columns) + size_t(c)] = 1;
  }
}

// The renderer's OpenGL objects and what it remembers between frames. Each capacity is the byte
// size of its buffer's storage and must go back to zero when the buffer is deleted, or Upload
// would write into a new buffer that has no storage yet.
struct GuiRenderer::Impl {
  struct GuiProgram {
    GLuint id = 0;
    GLint projection = -1;
  };
  GuiProgram textured, solid, rim;
  GLint rimWidth = -1;
  GLuint vao = 0, vbo = 0, ibo = 0, font = 0, rectVbo = 0;
  GLsizeiptr vboCapacity = 0, iboCapacity = 0, rectCapacity = 0;
  std::vector<GuiRect> rects;  // beside each vertex: the glyph's rectangle, for rim quads
  int fromCache = 0, compiled = 0;
  bool ready = false;
  std::vector<ImDrawVert> vertices;  // every list's, one after the other
  std::vector<ImDrawIdx> indices;
  std::vector<GuiRun> runs;
  // The last frame's draw data, to tell an unchanged interface.
  struct CommandKey {
    ImVec4 clip;
    ImTextureID texture;
    unsigned vtxOffset, idxOffset, count;
    // Compares field by field, since the struct may contain padding bytes with no defined value.
    bool operator==(const CommandKey& o) const {
      return clip.x == o.clip.x && clip.y == o.clip.y && clip.z == o.clip.z && clip.w == o.clip.w &&
             texture == o.texture && vtxOffset == o.vtxOffset && idxOffset == o.idxOffset && count == o.count;
    }
  };
  std::vector<ImDrawVert> lastVertices;
  std::vector<ImDrawIdx> lastIndices;
  std::vector<CommandKey> commands, lastCommands;
  ImVec2 lastDisplay{-1, -1}, lastOrigin{0, 0}, lastScale{0, 0};
  // The interface drawn once into a texture of the framebuffer's size (premultiplied: the same blending onto
  // transparent black), and the cells of the framebuffer it covers.
  GLuint layerFbo = 0, layerTexture = 0;
  int layerWidth = 0, layerHeight = 0;
  // True while the layer and `quads` both show the interface kept in the last* fields.
  bool layerValid = false;
  std::vector<unsigned char> cells;
  GLuint quadVao = 0, quadVbo = 0;
  GLsizeiptr quadCapacity = 0;
  std::vector<ImDrawVert> quads;

  // Needs the right vertex array and GL_ARRAY_BUFFER bound, as glVertexAttribPointer records the
  // buffer bound at that moment. Moving the start lets 16-bit indices reach any part of the
  // stream: vertex 70000 lies beyond an index's 65535, but is index 0 once the attributes start
  // there. GL_TRUE turns colour bytes into 0 to 1.
  void PointAt(size_t firstVertex) {
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(firstVertex * sizeof(ImDrawVert) + offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
  }

  // Binds the vertex buffer again afterwards, because the next PointAt relies on it.
  void PointRectsAt(size_t firstVertex) {
    glBindBuffer(GL_ARRAY_BUFFER, rectVbo);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(GuiRect), reinterpret_cast<void*>(firstVertex * sizeof(GuiRect)));
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }

  // Makes the layer fit the framebuffer, doing nothing when the size is unchanged. On an
  // incomplete framebuffer the stored size becomes 0, which no real size equals, so the next call
  // tries again instead of taking the layer for usable.
  bool EnsureLayer(int width, int height) {
    if (layerFbo && width == layerWidth && height == layerHeight) return true;
    if (!layerFbo) {
      glGenFramebuffers(1, &layerFbo);
      glGenTextures(1, &layerTexture);
    }
    // One texel a pixel: nearest gives back exactly what was drawn.
    AllocateRenderTexture(layerTexture, width, height, GL_NEAREST);
    // The caller may be drawing into a framebuffer of its own, so its binding is put back after
    // the check.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    layerWidth = complete ? width : 0;
    layerHeight = complete ? height : 0;
    return complete;
  }

  void DeleteLayer() {
    if (layerFbo) glDeleteFramebuffers(1, &layerFbo);
    if (layerTexture) glDeleteTextures(1, &layerTexture);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    layerFbo = layerTexture = quadVao = quadVbo = 0;
    layerWidth = layerHeight = 0;
    quadCapacity = 0;
    layerValid = false;
  }

  // Grows storage by half as much again: 1000 bytes into an empty buffer reserve 1500, and a later
  // 1400 fit without a new allocation. The buffer stays bound to `target`. For indices the vertex
  // array must be bound first, since that binding belongs to it.
  static void Upload(GLenum target, GLuint buffer, GLsizeiptr bytes, const void* data, GLsizeiptr& capacity) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
      capacity = bytes + bytes / 2;
      glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
  }
};

GuiRenderer::GuiRenderer() : m(std::make_unique<Impl>()) {}
// Once Init has succeeded this deletes OpenGL objects, so the context must still be current.
GuiRenderer::~GuiRenderer() { Shutdown(); }

// Can be called again: Shutdown first releases what an earlier call made. On failure it returns
// false with the reason in `error`, and Render then does nothing.
bool GuiRenderer::Init(GlFlavor flavor, ImFontAtlas& atlas, std::string& error) {
  Shutdown();
  GlProgramLinker linker(flavor);
  m->textured.id = linker.Link(kGuiVertex, kGuiFragment, error);
  // Each program is linked only if the one before succeeded, so a later link can't write over the
  // message of a failed one.
  if (m->textured.id) m->solid.id = linker.Link(kGuiVertex, kGuiFragment, error, "#define SOLID\n");
  if (m->solid.id) m->rim.id = linker.Link(kGuiVertex, kGuiFragment, error, "#define RIM\n");
  m->fromCache = linker.fromCache(), m->compiled = linker.compiled();
  if (!m->textured.id || !m->solid.id || !m->rim.id) {
    // The rim program needs no deletion here: it is linked last, so if any of the three is
    // missing, it is. Shutdown wouldn't free the others, as `ready` is still false.
    if (m->textured.id) glDeleteProgram(m->textured.id);
    if (m->solid.id) glDeleteProgram(m->solid.id);
    m->textured = m->solid = {};
    error = "the interface's shader programs: " + error;
    return false;
  }
  for (Impl::GuiProgram* p : {&m->textured, &m->solid, &m->rim})
    p->projection = glGetUniformLocation(p->id, "uProjection");
  // The solid program has no sampler. A sampler's unit is kept by the program, so setting it once
  // is enough.
  for (GLuint id : {m->textured.id, m->rim.id}) {
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
  }
  m->rimWidth = glGetUniformLocation(m->rim.id, "uRim");
  glUseProgram(0);

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // The pixels belong to the atlas and aren't freed here.
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &m->font);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m->font);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  // ImGui now puts this name into its text commands, and DrawLists recognises the atlas by it.
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m->font)));

  glGenVertexArrays(1, &m->vao);
  glGenBuffers(1, &m->vbo);
  glGenBuffers(1, &m->ibo);
  glGenBuffers(1, &m->rectVbo);
  // The index buffer has to be bound while the vertex array is, since the array remembers it. The
  // vertex buffer is remembered through PointAt instead.
  glBindVertexArray(m->vao);
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
  // The glyph rectangles are read only while a rim is drawn: an array left on would be read by every draw.
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  m->PointAt(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // No error may be pending from calls before Init, or it would be taken for one of these.
  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while setting up the interface's drawing";
    // Shutdown returns at once unless `ready` is set, so it is set just to have the objects above
    // released.
    m->ready = true;
    Shutdown();
    return false;
  }
  m->ready = true;
  return true;
}

void GuiRenderer::Shutdown() {
  if (!m->ready) return;
  m->DeleteLayer();
  // With these emptied, the next frame drawn can't pass for a repeat of one from before the
  // shutdown.
  m->lastVertices.clear();
  m->lastIndices.clear();
  m->lastCommands.clear();
  glDeleteProgram(m->textured.id);
  glDeleteProgram(m->solid.id);
  glDeleteProgram(m->rim.id);
  glDeleteTextures(1, &m->font);
  glDeleteBuffers(1, &m->vbo);
  glDeleteBuffers(1, &m->rectVbo);
  glDeleteBuffers(1, &m->ibo);
  glDeleteVertexArrays(1, &m->vao);
  m->textured = m->solid = m->rim = {};
  m->vao = m->vbo = m->ibo = m->font = m->rectVbo = 0;
  m->vboCapacity = m->iboCapacity = m->rectCapacity = 0;
  m->ready = false;
}

// Both counts describe the latest Init and outlive Shutdown.
int GuiRenderer::programsFromCache() const { return m->fromCache; }
int GuiRenderer::programsCompiled() const { return m->compiled; }

// For three identical frames, the first is drawn directly and remembered, the second fills the
// layer and copies it, and the third only copies. An interface that changes every frame therefore
// never pays for the layer.
void GuiRenderer::Render(const ImDrawData* data) {
  if (!m->ready || !data || data->CmdListsCount == 0) return;
  const ImVec2 scale = data->FramebufferScale, origin = data->DisplayPos;
  // Points to pixels: 800 x 600 at scale 2 gives 1600 x 1200. A window with no area ends here,
  // which also protects the later divisions by the display size.
  const int fbWidth = int(data->DisplaySize.x * scale.x), fbHeight = int(data->DisplaySize.y * scale.y);
  if (fbWidth <= 0 || fbHeight <= 0) return;

  // One stream of every list's vertices and indices, uploaded in one go.
  m->vertices.clear();
  m->indices.clear();
  m->commands.clear();
  bool callbacks = false;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    m->vertices.insert(m->vertices.end(), list->VtxBuffer.begin(), list->VtxBuffer.end());
    m->indices.insert(m->indices.end(), list->IdxBuffer.begin(), list->IdxBuffer.end());
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // ImDrawCallback_ResetRenderState is a marker that DrawLists handles itself, so it doesn't
      // rule out reuse.
      callbacks |= cmd.UserCallback != nullptr && cmd.UserCallback != ImDrawCallback_ResetRenderState;
      m->commands.push_back({cmd.ClipRect, cmd.TextureId, cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount});
    }
    // Closes each list with its vertex and index counts. Without it, equal streams divided
    // differently among the lists could compare as equal although their offsets start from other
    // bases.
    m->commands.push_back({ImVec4(), ImTextureID(), unsigned(list->VtxBuffer.Size), unsigned(list->IdxBuffer.Size), 0});
  }
  // An empty frame leaves the remembered one alone, so the same interface coming back can still
  // use its layer.
  if (m->indices.empty()) return;

  // An interface the same as the last frame's is drawn once into the layer and from then on copied from it,
  // cell by cell where it left a trace: a few large quads in place of thousands of small triangles, most of
  // them blended text. What a callback draws is not known, so a frame with one is always drawn afresh.
  auto same = [](const auto& a, const auto& b) {
    // The emptiness test keeps null pointers away from memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  // Textures are compared by id, not by their pixels.
  bool unchanged = !callbacks && same(m->vertices, m->lastVertices) && same(m->indices, m->lastIndices) &&
                   m->commands == m->lastCommands && data->DisplaySize.x == m->lastDisplay.x &&
                   data->DisplaySize.y == m->lastDisplay.y && origin.x == m->lastOrigin.x &&
                   origin.y == m->lastOrigin.y && scale.x == m->lastScale.x && scale.y == m->lastScale.y;
  if (!unchanged) {
    m->layerValid = false;
    // Swapping keeps this frame without a copy and recycles the old storage. From here on the
    // current streams are in the last* fields, hence the `true` passed to DrawLists.
    std::swap(m->vertices, m->lastVertices);
    std::swap(m->indices, m->lastIndices);
    std::swap(m->commands, m->lastCommands);
    m->lastDisplay = data->DisplaySize, m->lastOrigin = origin, m->lastScale = scale;
    DrawLists(data, true, fbWidth, fbHeight);
    return;
  }
  if (!m->layerValid && m->EnsureLayer(fbWidth, fbHeight)) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, m->layerFbo);
    glViewport(0, 0, fbWidth, fbHeight);
    // glClear respects the scissor box, so a leftover one would keep old pixels in the layer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawLists(data, false, fbWidth, fbHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    // Runs while m->vertices and m->indices still hold this frame. The quads it builds serve every
    // later copy until the interface changes.
    MarkCells(data, fbWidth, fbHeight);
    m->layerValid = true;
  }
  // Reached when the layer's framebuffer is incomplete: the interface is still drawn, just without
  // the saving.
  if (!m->layerValid) return DrawLists(data, false, fbWidth, fbHeight);
  CopyLayer(data, fbWidth, fbHeight);
}

// Draws into whichever framebuffer is bound. Commands come from `data` but vertices and indices
// from the chosen stream, so both must describe the same frame.
void GuiRenderer::DrawLists(const ImDrawData* data, bool lastFrames, int fbWidth, int fbHeight) {
  const std::vector<ImDrawVert>& vertices = lastFrames ? m->lastVertices : m->vertices;
  const std::vector<ImDrawIdx>& indices = lastFrames ? m->lastIndices : m->indices;
  const ImVec2 scale = data->FramebufferScale, origin = data->DisplayPos;
  glBindVertexArray(m->vao);
  Impl::Upload(GL_ARRAY_BUFFER, m->vbo, GLsizeiptr(vertices.size() * sizeof(ImDrawVert)), vertices.data(),
               m->vboCapacity);
  Impl::Upload(GL_ELEMENT_ARRAY_BUFFER, m->ibo, GLsizeiptr(indices.size() * sizeof(ImDrawIdx)), indices.data(),
               m->iboCapacity);
  // The rim quads' glyph rectangles, beside their vertices.
  bool anyRim = false;
  {
    size_t lv = 0, li = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
      const ImDrawList* list = data->CmdLists[n];
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        float rim = cmd.UserCallback ? -1.0f : GuiRimOf(cmd.TextureId);
        if (rim < 0.0f) continue;
        // Filled only once a rim turns up, and for every vertex in the stream, because one index
        // selects both the vertex and its rectangle.
        if (!anyRim) m->rects.assign(vertices.size(), GuiRect{});
        anyRim = true;
        const GuiVertex* vtx = reinterpret_cast<const GuiVertex*>(vertices.data() + lv + cmd.VtxOffset);
        GuiRect* rects = m->rects.data() + lv + cmd.VtxOffset;
        const ImDrawIdx* idx = indices.data() + li + cmd.IdxOffset;
        size_t available = vertices.size() - (lv + cmd.VtxOffset);
        for (unsigned t = 0; t + 6 <= cmd.ElemCount; t += 6) {
          size_t q = idx[t];  // PrimRectUV's quad: top left, top right, bottom right, bottom left
          // A quad reaching past the end of the stream keeps its empty rectangles.
          if (q + 4 > available) continue;
          GuiRect r = GuiRimGlyphRect(vtx[q], vtx[q + 2], rim);
          for (size_t k = 0; k < 4; ++k) rects[q + k] = r;
        }
      }
      lv += size_t(list->VtxBuffer.Size);
      li += size_t(list->IdxBuffer.Size);
    }
  }
  if (anyRim) {
    Impl::Upload(GL_ARRAY_BUFFER, m->rectVbo, GLsizeiptr(m->rects.size() * sizeof(GuiRect)), m->rects.data(),
                 m->rectCapacity);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  }

  // A lambda because a reset command in the middle of the lists has to set the same state again.
  // The separate alpha factors add up coverage, which the layer needs for its later copy.
  auto setState = [&] {
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
  };
  setState();
  SetProjection(data);
  // `program`, `blending` and `texture` mirror OpenGL's state so that calls are made only on a
  // change. Code that changes one of them in OpenGL must update its mirror, or a later command
  // skips a switch it needs.
  GLuint program = m->textured.id;
  bool blending = true;
  GLuint texture = 0;
  const GLuint fontTexture = m->font;
  // Without an atlas, -1 matches no normal texture coordinate, so everything counts as textured.
  const ImVec2 white = ImGui::GetIO().Fonts ? ImGui::GetIO().Fonts->TexUvWhitePixel : ImVec2(-1, -1);
  const float minArea = data->DisplaySize.x * data->DisplaySize.y * kGuiMinSolidShare;
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

  // The vertex array keeps where the attributes pointed last frame: the first command points them afresh.
  size_t listVertex = 0, listIndex = 0, pointed = SIZE_MAX;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
          setState();
          glUseProgram(program);
          // setState turned blending on; this brings it back in line with `blending`.
          if (!blending) glDisable(GL_BLEND);
          glBindTexture(GL_TEXTURE_2D, texture);
        } else {
          cmd.UserCallback(list, &cmd);
        }
        continue;
      }
      if (cmd.ElemCount == 0) continue;
      float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
      float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
      x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
      x1 = std::min(x1, float(fbWidth)), y1 = std::min(y1, float(fbHeight));
      if (x1 <= x0 || y1 <= y0) continue;
      // OpenGL counts scissor rows from the bottom: in a 600-pixel framebuffer, a clip from y =
      // 100 to 250 starts at 350 and is 150 high.
      glScissor(int(x0), int(float(fbHeight) - y1), int(x1 - x0), int(y1 - y0));
      const float rim = GuiRimOf(cmd.TextureId);
      // A rim's id names no texture; its glyphs come from the font atlas.
      auto bound = rim >= 0.0f ? fontTexture : static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId));
      if (bound != texture) glBindTexture(GL_TEXTURE_2D, texture = bound);
      // Vertices of this command start here in the stream; 16-bit indices reach them by moving the attributes.
      size_t firstVertex = listVertex + cmd.VtxOffset;
      if (firstVertex != pointed) m->PointAt(pointed = firstVertex);
      const ImDrawIdx* idx = indices.data() + listIndex + cmd.IdxOffset;
      m->runs.clear();
      if (rim >= 0.0f) {
        if (program != m->rim.id) glUseProgram(program = m->rim.id);
        glUniform1f(m->rimWidth, rim * scale.y);
        if (!blending) glEnable(GL_BLEND), blending = true;
        glEnableVertexAttribArray(3);
        m->PointRectsAt(firstVertex);
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                       reinterpret_cast<void*>((listIndex + cmd.IdxOffset) * sizeof(ImDrawIdx)));
        glDisableVertexAttribArray(3);
        continue;
      }
      // The white pixel belongs to the atlas, so commands with other textures aren't split.
      if (bound == fontTexture)
        SplitGuiRuns(reinterpret_cast<const GuiVertex*>(vertices.data() + firstVertex), idx, cmd.ElemCount, white.x,
                     white.y, minArea, m->runs);
      else
        m->runs.push_back({0, cmd.ElemCount, GuiRunKind::Textured});
      for (const GuiRun& run : m->runs) {
        GLuint want = run.kind == GuiRunKind::Textured ? m->textured.id : m->solid.id;
        if (want != program) glUseProgram(program = want);
        // At full alpha, blending would give the source colour anyway, so leaving it off changes
        // nothing in the picture.
        bool blend = run.kind != GuiRunKind::SolidOpaque;
        if (blend != blending) {
          if (blend)
            glEnable(GL_BLEND);
          else
            glDisable(GL_BLEND);
          blending = blend;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(run.count), indexType,
                       reinterpret_cast<void*>((listIndex + cmd.IdxOffset + run.first) * sizeof(ImDrawIdx)));
      }
    }
    // Advances by the whole list, including commands that were skipped, since offsets count from
    // each list's start.
    listVertex += size_t(list->VtxBuffer.Size);
    listIndex += size_t(list->IdxBuffer.Size);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

// For a display of 800 x 600 at origin 0, x = 0 and 800 map to -1 and 1, while y = 0 maps to 1,
// the top, and 600 to -1.
void GuiRenderer::SetProjection(const ImDrawData* data) {
  // Points to clip space, y down.
  const ImVec2 origin = data->DisplayPos;
  const float l = origin.x, r = origin.x + data->DisplaySize.x, t = origin.y, b = origin.y + data->DisplaySize.y;
  const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  // The textured program last: drawing starts with it in use.
  for (Impl::GuiProgram* p : {&m->solid, &m->rim, &m->textured}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, projection);
  }
}

void GuiRenderer::MarkCells(const ImDrawData* data, int fbWidth, int fbHeight) {
  const ImVec2 scale = data->FramebufferScale, origin = data->DisplayPos;
  // Rounds up so that a partial cell at the edge counts: with 32-pixel cells, a width of 100 gives
  // (100 + 31) / 32 = 4 columns.
  const GuiCellGrid grid{origin.x, origin.y, scale.x, scale.y, kGuiLayerCell,
                         (fbWidth + kGuiLayerCell - 1) / kGuiLayerCell, (fbHeight + kGuiLayerCell - 1) / kGuiLayerCell};
  m->cells.assign(size_t(grid.columns) * size_t(grid.rows), 0);
  size_t listVertex = 0, listIndex = 0;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      float x0 = std::max((cmd.ClipRect.x - origin.x) * scale.x, 0.0f);
      float y0 = std::max((cmd.ClipRect.y - origin.y) * scale.y, 0.0f);
      float x1 = std::min((cmd.ClipRect.z - origin.x) * scale.x, float(fbWidth));
      float y1 = std::min((cmd.ClipRect.w - origin.y) * scale.y, float(fbHeight));
      GuiLayerCells(reinterpret_cast<const GuiVertex*>(m->vertices.data() + listVertex + cmd.VtxOffset),
                    m->indices.data() + listIndex + cmd.IdxOffset, cmd.ElemCount, grid, x0, y0, x1, y1, m->cells);
    }
    listVertex += size_t(list->VtxBuffer.Size);
    listIndex += size_t(list->IdxBuffer.Size);
  }
  // The marked cells of each row as runs: one quad a run, corners on pixel edges, texture coordinates on the
  // layer's texels (rows of the texture from the bottom, the display's from the top).
  m->quads.clear();
  const float w = float(fbWidth), h = float(fbHeight);
  auto corner = [&](float x, float y) {
    ImDrawVert v;
    // Goes back from pixels to points, because SetProjection expects the same units as ImGui's
    // vertices.
    v.pos = ImVec2(origin.x + x / scale.x, origin.y + y / scale.y);
    v.uv = ImVec2(x / w, 1.0f - y / h);
    // Opaque white lets the textured program pass the layer's texels through unchanged.
    v.col = 0xFFFFFFFF;
    return v;
  };
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns;) {
      if (!m->cells[size_t(r) * size_t(grid.columns) + size_t(c)]) {
        ++c;
        continue;
      }
      // Takes in the whole run at once: with cells 2, 3 and 4 marked, `end` stops at 5, one quad
      // spans columns 2 to 4, and the scan resumes at 5.
      int end = c;
      while (end < grid.columns && m->cells[size_t(r) * size_t(grid.columns) + size_t(end)]) ++end;
      // The last column and row may reach past the framebuffer, so the quad is cut at its edge.
      float x0 = float(c * kGuiLayerCell), x1 = std::min(w, float(end * kGuiLayerCell));
      float y0 = float(r * kGuiLayerCell), y1 = std::min(h, float((r + 1) * kGuiLayerCell));
      ImDrawVert a = corner(x0, y0), b = corner(x1, y0), cc = corner(x1, y1), d = corner(x0, y1);
      m->quads.insert(m->quads.end(), {a, b, cc, a, cc, d});
      c = end;
    }
  }
}

// Expects a valid layer and the quads MarkCells built with it.
void GuiRenderer::CopyLayer(const ImDrawData* data, int fbWidth, int fbHeight) {
  if (m->quads.empty()) return;  // the interface left no trace
  // Made on first use, since an interface that never repeats a frame doesn't need them.
  if (!m->quadVao) {
    glGenVertexArrays(1, &m->quadVao);
    glGenBuffers(1, &m->quadVbo);
    glBindVertexArray(m->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m->quadVbo);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    m->PointAt(0);
  }
  glBindVertexArray(m->quadVao);
  GLsizeiptr capacity = m->quadCapacity;
  Impl::Upload(GL_ARRAY_BUFFER, m->quadVbo, GLsizeiptr(m->quads.size() * sizeof(ImDrawVert)), m->quads.data(),
               m->quadCapacity);
  if (m->quadCapacity != capacity) m->PointAt(0);
  glViewport(0, 0, fbWidth, fbHeight);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Half-transparent red sits in the layer as (0.5, 0, 0) with alpha 0.5. Over white, the copy
  // gives (1, 0.5, 0.5), the same as drawing it directly; multiplying by alpha again would darken
  // it.
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // The layer holds colours already multiplied by their coverage.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  SetProjection(data);
  glUseProgram(m->textured.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m->layerTexture);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(m->quads.size()));
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
