#include "engine/platform/gui_context.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <future>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/gl.h"

namespace engine {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct FontSlot {
  const char* file;
  float points;  // size in window points
  ImFont* font = nullptr;
  float pixels = 0;
};

std::array<FontSlot, 4>& Fonts() {
  static std::array<FontSlot, 4> fonts{{{"DejaVuSans.ttf", 16.0f},
                                        {"DejaVuSans.ttf", 40.0f},
                                        {"DejaVuSans-Bold.ttf", 40.0f},
                                        {"DejaVuSansMono.ttf", 15.0f}}};
  return fonts;
}

// An atlas baked away from any Dear ImGui context, so it can be made on a worker thread.
struct BakedFonts {
  std::unique_ptr<ImFontAtlas> atlas;
  std::array<ImFont*, 4> fonts{};
  std::array<float, 4> pixels{};
  float pixelsPerPoint = 0;
  bool anyMissing = false;
};

BakedFonts Bake(float pixelsPerPoint) {
  BakedFonts baked;
  baked.atlas = std::make_unique<ImFontAtlas>();
  baked.pixelsPerPoint = pixelsPerPoint;
  for (size_t i = 0; i < Fonts().size(); ++i) {
    const FontSlot& slot = Fonts()[i];
    std::string path = std::string(kFontDir) + slot.file;
    float pixels = baked.pixels[i] = slot.points * pixelsPerPoint;
    ImFont* font = std::filesystem::exists(path) ? baked.atlas->AddFontFromFileTTF(path.c_str(), pixels) : nullptr;
    if (!font) {
      baked.anyMissing = true;
      ImFontConfig config;
      config.SizePixels = pixels;
      font = baked.atlas->AddFontDefault(&config);
    }
    baked.fonts[i] = font;
  }
  // The pixels the OpenGL backend uploads are made here too, off the thread that opens the window.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  baked.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  return baked;
}

std::future<BakedFonts>& BakingAhead() {
  static std::future<BakedFonts> baking;
  return baking;
}

// Dear ImGui draws everything textured and blended, solid fills too (from the atlas' white pixel). A large
// run of untextured triangles (every vertex on the white pixel: a panel, a bar) is drawn with a program that
// only passes the vertex colour on, and when every vertex is fully opaque also with blending off: the same
// pixels, without a texture fetch and without reading back and blending what lies under them. Each switch
// cuts the list's one draw in two, and a driver copies the rest of the list at every draw, so only runs that
// cover a good part of the screen are worth one: smaller ones stay in the textured run around them. The
// backend draws the commands in order with the state the callbacks leave, so a callback before each run sets
// the state the run needs and one at the end of a list gives the backend its own state back.
struct SolidProgram {
  GLuint id = 0;
  GLint projection = -1;
  bool failed = false;
};

SolidProgram& Solid() {
  static SolidProgram p;
  return p;
}

std::string& SolidVersionLine() {
  static std::string line;
  return line;
}

GLuint g_backendProgram = 0;

bool MakeSolid(GLuint backend) {
  SolidProgram& p = Solid();
  if (p.id || p.failed) return p.id != 0;
  p.failed = true;
  std::string head = SolidVersionLine() + "\n" +
                     (SolidVersionLine().find(" es") != std::string::npos ? "precision mediump float;\n" : "");
  std::string vs = head + "uniform mat4 ProjMtx;\nin vec2 Position;\nin vec4 Color;\nout vec4 Frag_Color;\n"
                          "void main() { Frag_Color = Color; gl_Position = ProjMtx * vec4(Position.xy, 0.0, 1.0); }\n";
  std::string fs = head + "in vec4 Frag_Color;\nout vec4 Out_Color;\nvoid main() { Out_Color = Frag_Color; }\n";
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  const char* vt = vs.c_str();
  const char* ft = fs.c_str();
  glShaderSource(v, 1, &vt, nullptr);
  glShaderSource(f, 1, &ft, nullptr);
  glCompileShader(v);
  glCompileShader(f);
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  // The backend's vertex array feeds these locations.
  glBindAttribLocation(id, GLuint(glGetAttribLocation(backend, "Position")), "Position");
  glBindAttribLocation(id, GLuint(glGetAttribLocation(backend, "Color")), "Color");
  glLinkProgram(id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(id);
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
  }
  p.id = id;
  p.projection = glGetUniformLocation(id, "ProjMtx");
  p.failed = false;
  return true;
}

enum RunState : intptr_t { kTextured = 0, kSolidBlended = 1, kSolidOpaque = 2 };

void SetRunState(const ImDrawList*, const ImDrawCmd* cmd) {
  auto state = static_cast<RunState>(reinterpret_cast<intptr_t>(cmd->UserCallbackData));
  if (state == kTextured) {
    glEnable(GL_BLEND);
    if (g_backendProgram) glUseProgram(g_backendProgram);
    return;
  }
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // Only a switch from the backend's program copies its projection; from one solid run to the next the solid
  // program has it already. (WebGL also resolves a uniform location against the program in use, not the one
  // named: reading the backend's projection while the solid program is in use fails there.)
  if (GLuint(current) != Solid().id) {
    g_backendProgram = GLuint(current);
    if (g_backendProgram && MakeSolid(g_backendProgram)) {
      float projection[16];
      glGetUniformfv(g_backendProgram, glGetUniformLocation(g_backendProgram, "ProjMtx"), projection);
      glUseProgram(Solid().id);
      glUniformMatrix4fv(Solid().projection, 1, GL_FALSE, projection);
    }
  }
  if (state == kSolidOpaque)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
}

// A solid run covering less than this share of the display stays textured.
constexpr float kMinSolidShare = 1.0f / 40.0f;

void SplitRunsByState(ImDrawData* data) {
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const float minArea = data->DisplaySize.x * data->DisplaySize.y * kMinSolidShare;
  struct Run {
    unsigned start, end;
    RunState state;
  };
  std::vector<Run> runs;
  ImVector<ImDrawCmd> split;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    ImDrawList* list = data->CmdLists[l];
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    // The state a triangle asks for, and its area in points.
    auto triangle = [&](const ImDrawCmd& c, unsigned first, float& area) {
      const ImDrawVert* v[3];
      bool opaque = true, textured = false;
      for (unsigned k = 0; k < 3; ++k) {
        v[k] = &vtx[c.VtxOffset + idx[c.IdxOffset + first + k]];
        textured |= v[k]->uv.x != white.x || v[k]->uv.y != white.y;
        opaque &= (v[k]->col >> IM_COL32_A_SHIFT & 0xFF) == 0xFF;
      }
      area = 0.5f * std::abs((v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                             (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y));
      return textured ? kTextured : opaque ? kSolidOpaque : kSolidBlended;
    };
    split.clear();
    RunState state = kTextured;
    bool changed = false;
    auto callback = [&](const ImDrawCmd& like, RunState to) {
      ImDrawCmd c = like;
      c.ElemCount = 0;
      c.UserCallback = SetRunState;
      c.UserCallbackData = reinterpret_cast<void*>(intptr_t(to));
      split.push_back(c);
      state = to;
    };
    for (const ImDrawCmd& c : list->CmdBuffer) {
      if (c.UserCallback || c.ElemCount < 3) {
        if (c.UserCallback && state != kTextured) callback(c, kTextured);  // it starts from the backend's state
        split.push_back(c);
        continue;
      }
      // Runs of one state; then solid runs too small to pay for a switch join the textured ones.
      runs.clear();
      float runArea = 0;
      for (unsigned t = 0; t + 3 <= c.ElemCount; t += 3) {
        float area = 0;
        RunState s = triangle(c, t, area);
        if (runs.empty() || runs.back().state != s) {
          if (!runs.empty() && runs.back().state != kTextured && runArea < minArea) runs.back().state = kTextured;
          runs.push_back({t, t + 3, s});
          runArea = 0;
        } else {
          runs.back().end = t + 3;
        }
        runArea += area;
      }
      if (!runs.empty() && runs.back().state != kTextured && runArea < minArea) runs.back().state = kTextured;
      for (size_t r = 0; r < runs.size();) {
        size_t next = r + 1;
        while (next < runs.size() && runs[next].state == runs[r].state) ++next;
        if (runs[r].state != state) {
          callback(c, runs[r].state);
          changed = true;
        }
        ImDrawCmd part = c;
        part.IdxOffset = c.IdxOffset + runs[r].start;
        part.ElemCount = runs[next - 1].end - runs[r].start;
        split.push_back(part);
        r = next;
      }
    }
    if (!changed) continue;
    if (state != kTextured) callback(split.back(), kTextured);
    list->CmdBuffer.swap(split);
  }
}

BakedFonts TakeFonts(float pixelsPerPoint) {
  if (BakingAhead().valid()) {
    BakedFonts baked = BakingAhead().get();
    if (baked.pixelsPerPoint == pixelsPerPoint) return baked;
  }
  return Bake(pixelsPerPoint);
}

}  // namespace

GuiContext::GuiContext() = default;

void GuiContext::BakeFontsAhead(float pixelsPerPoint) {
#ifdef __EMSCRIPTEN__
  // One thread in the browser (none can be started): nothing bakes beside the start, and Create bakes once for
  // the page's density, which is only known with the window.
  (void)pixelsPerPoint;
#else
  // Dear ImGui counts allocations in the current context: bake alone only while there is none.
  if (BakingAhead().valid() || ImGui::GetCurrentContext()) return;
  BakingAhead() = std::async(std::launch::async, Bake, std::max(1.0f, pixelsPerPoint));
#endif
}

std::unique_ptr<GuiContext> GuiContext::Create(Window& window, std::string& error) {
  IMGUI_CHECKVERSION();
  std::unique_ptr<GuiContext> g(new GuiContext());
  BakedFonts baked = TakeFonts(std::max(1.0f, window.pixelsPerPoint()));
  g->m_atlas = std::move(baked.atlas);
  ImGui::CreateContext(g->m_atlas.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  g->m_sdlInit = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  g->m_glInit = g->m_sdlInit && ImGui_ImplOpenGL3_Init(window.glslVersionLine());
  SolidVersionLine() = window.glslVersionLine();
  if (!g->m_glInit) {
    error = "Dear ImGui could not start its SDL2/OpenGL3 backends";
    return nullptr;
  }
  for (size_t i = 0; i < Fonts().size(); ++i) {
    Fonts()[i].font = baked.fonts[i];
    Fonts()[i].pixels = baked.pixels[i];
  }
  if (baked.anyMissing)
    Log::Warning(std::string("GUI fonts missing in ") + kFontDir + " (fonts-dejavu-core); using the built-in font");
  io.FontDefault = Fonts()[0].font;
  // Baked in pixels, laid out in points.
  io.FontGlobalScale = 1.0f / baked.pixelsPerPoint;
  return g;
}

GuiContext::~GuiContext() {
  if (Solid().id) glDeleteProgram(Solid().id);
  Solid() = {};
  g_backendProgram = 0;
  if (m_glInit) ImGui_ImplOpenGL3_Shutdown();
  if (m_sdlInit) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  for (FontSlot& slot : Fonts()) slot.font = nullptr;
}

void GuiContext::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void GuiContext::NewFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void GuiContext::Render() {
  ImGui::Render();
  SplitRunsByState(ImGui::GetDrawData());
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool GuiContext::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool GuiContext::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

ImFont* GuiFont(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].font; }

ImFont* GuiMeasuringFont(GuiFontStyle style) {
  if (ImFont* font = GuiFont(style)) return font;
  // Without a window: the same faces baked on the CPU once, for measuring only (never drawn).
  static BakedFonts measuring = Bake(1.0f);
  return measuring.fonts[static_cast<size_t>(style)];
}
float GuiFontPixelSize(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].pixels; }

}  // namespace engine
