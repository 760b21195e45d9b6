#include "engine/platform/gui_context.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <array>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/window.h"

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

void LoadFonts(float pixelsPerPoint) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  bool anyMissing = false;
  for (FontSlot& slot : Fonts()) {
    std::string path = std::string(kFontDir) + slot.file;
    slot.pixels = slot.points * pixelsPerPoint;
    slot.font = std::filesystem::exists(path) ? io.Fonts->AddFontFromFileTTF(path.c_str(), slot.pixels) : nullptr;
    if (!slot.font) {
      anyMissing = true;
      ImFontConfig config;
      config.SizePixels = slot.pixels;
      slot.font = io.Fonts->AddFontDefault(&config);
    }
  }
  if (anyMissing) Log::Warning(std::string("GUI fonts missing in ") + kFontDir + " (fonts-dejavu-core); using the built-in font");
  io.FontDefault = Fonts()[0].font;
  // Baked in pixels, laid out in points.
  io.FontGlobalScale = 1.0f / pixelsPerPoint;
}

}  // namespace

std::unique_ptr<GuiContext> GuiContext::Create(Window& window, std::string& error) {
  IMGUI_CHECKVERSION();
  std::unique_ptr<GuiContext> g(new GuiContext());
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  g->m_sdlInit = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  g->m_glInit = g->m_sdlInit && ImGui_ImplOpenGL3_Init(window.glslVersionLine());
  if (!g->m_glInit) {
    error = "Dear ImGui could not start its SDL2/OpenGL3 backends";
    return nullptr;
  }
  LoadFonts(std::max(1.0f, window.pixelsPerPoint()));
  return g;
}

GuiContext::~GuiContext() {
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
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool GuiContext::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool GuiContext::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

ImFont* GuiFont(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].font; }
float GuiFontPixelSize(GuiFontStyle style) { return Fonts()[static_cast<size_t>(style)].pixels; }

}  // namespace engine
