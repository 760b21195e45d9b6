#include "engine/platform/gui_context.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <future>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/ui/gui_renderer.h"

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
  // The pixels the interface's renderer uploads are made here too, off the thread that opens the window.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  baked.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  return baked;
}

std::future<BakedFonts>& BakingAhead() {
  static std::future<BakedFonts> baking;
  return baking;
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
  if (!g->m_sdlInit) {
    error = "Dear ImGui could not start its SDL2 backend";
    return nullptr;
  }
  g->m_renderer = std::make_unique<GuiRenderer>();
  if (!g->m_renderer->Init(window.flavor(), *g->m_atlas, error)) return nullptr;
  io.BackendRendererName = "engine_gui_renderer";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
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
  m_renderer.reset();
  if (m_sdlInit) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  for (FontSlot& slot : Fonts()) slot.font = nullptr;
}

void GuiContext::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void GuiContext::NewFrame() {
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void GuiContext::Render() {
  ImGui::Render();
  m_renderer->Render(ImGui::GetDrawData());
}

bool GuiContext::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool GuiContext::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }
int GuiContext::programsFromCache() const { return m_renderer->programsFromCache(); }
int GuiContext::programsCompiled() const { return m_renderer->programsCompiled(); }

ImFont* GuiFont(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].font; }

ImFont* GuiMeasuringFont(GuiFontStyle style) {
  if (ImFont* font = GuiFont(style)) return font;
  // Without a window: the same faces baked on the CPU once, for measuring only (never drawn).
  static BakedFonts measuring = Bake(1.0f);
  return measuring.fonts[static_cast<size_t>(style)];
}
float GuiFontPixelSize(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].pixels; }

}  // namespace engine
