#include "engine/platform/windowed_runner.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/background_work.h"
#include "engine/platform/driver_preload.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/gui_context.h"
#include "engine/platform/screenshot.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"

#ifdef __EMSCRIPTEN__
// The page's frame figure (tests/web/bench.mjs) lifts the game's frame cap, as the native frame benchmark does.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_set_target_frame_rate(int framesPerSecond) {
  engine::Time::SetTargetFrameRate(framesPerSecond);
}
#endif

namespace engine {
namespace {

// Seconds since the first call, on a clock that never goes backwards. Time and the frame pacer
// both get their readings from here, so they share one origin.
double Now() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsPointerPressOrMove(Uint32 type) {
  // Releases always pass, so a press that began in the game never stays held.
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEWHEEL ||
         type == SDL_FINGERDOWN || type == SDL_FINGERMOTION;
}

}  // namespace

WindowedRunner::WindowedRunner(World& world, Options options) : m_world(world), m_options(std::move(options)) {
  if (m_options.fixedFrameTime > 0) {
    m_clock.emplace(static_cast<float>(m_options.fixedFrameTime), m_options.frames, m_options.seconds);
    Time::SetRealTimeSource([this] { return m_clock->time(); });
  } else {
    Time::SetRealTimeSource(&Now);
  }
  if (m_options.keepTranscript) m_transcript = std::make_unique<RunTranscript>([this] { return m_frames; });
}

WindowedRunner::~WindowedRunner() {
  Close();
  m_transcript.reset();
  if (m_clock) {
    // Real time stands at the run's end, so later reads never touch a dead runner.
    double end = m_clock->time();
    Time::SetRealTimeSource([end] { return end; });
  }
}

const std::vector<std::string>& WindowedRunner::Transcript() const {
  static const std::vector<std::string> none;
  return m_transcript ? m_transcript->Lines() : none;
}

bool WindowedRunner::WriteTranscript(const std::string& path) const { return RunTranscript::Write(Transcript(), path); }

WindowedRunner::Result WindowedRunner::Open() {
  if (isOpen()) return {};
  GuiContext::BakeFontsAhead();  // while the window and its OpenGL context are made
  WindowResult wr;
  const std::vector<std::string> before =
      m_options.driverListFile.empty() ? std::vector<std::string>() : DriverPreload::LoadedObjects();
  m_window = Window::Open(m_options.window, wr);
  if (!m_window)
    return {wr.status == WindowStatus::NoDisplay ? Status::NoDisplay : Status::WindowFailed, wr.message, 0};
  if (!m_options.driverListFile.empty()) {
    // Written only when it changes (the first start, another driver): a cache, so a failure costs the preload.
    std::vector<std::string> next =
        DriverPreload::NextList(m_options.preloadedLibraries, before, DriverPreload::LoadedObjects());
    if (next != DriverPreload::ReadList(m_options.driverListFile)) DriverPreload::WriteList(m_options.driverListFile, next);
  }

  std::string error;
  m_renderer = std::make_shared<GlRenderer>(m_window->flavor());
  double initStart = Now();
  if (!m_renderer->Init(error)) {
    Close();
    return {Status::RendererFailed, "cannot start the renderer: " + error, 0};
  }
  Log::Debug("Shader programs: " + std::to_string(m_renderer->programsCompiled()) + " compiled, " +
             std::to_string(m_renderer->programsFromCache()) + " from the cache" +
             (m_renderer->programBinariesOffered() ? "" : " (the driver offers no program binaries)") + "; renderer ready in " +
             std::to_string(int((Now() - initStart) * 1e6)) + " us");
  m_gui = GuiContext::Create(*m_window, error);
  if (!m_gui) {
    Close();
    return {Status::RendererFailed, error, 0};
  }
  Log::Debug("Interface shader programs: " + std::to_string(m_gui->programsCompiled()) + " compiled, " +
             std::to_string(m_gui->programsFromCache()) + " from the cache");
  RenderSystem::Of(m_world).SetDevice(m_renderer);
  m_pacer = std::make_unique<FramePacer>();
  m_screenshotDone = m_options.screenshotPath.empty();
  if (m_options.installSdlInput) {
    InputSystem* input = m_world.GetSystem<InputSystem>();
    if (!input) input = m_world.AddSystem<InputSystem>();
    m_input = std::make_shared<SdlInputBackend>();
    input->SetBackend(m_input);
  }
  Vector2Int points = m_window->size(), pixels = m_window->drawableSize();
  Screen::SetResolution(pixels.x, pixels.y);
  Log::Message("Window " + std::to_string(points.x) + "x" + std::to_string(points.y) + " points, " +
               std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + " pixels, " + m_renderer->Describe());
  return {};
}

// May be called repeatedly: Run closes at its end and the destructor closes again, which then
// finds no window and returns.
void WindowedRunner::Close() {
  if (!m_window) return;
  m_gui.reset();  // its GL objects go while the context is still current
  // The device is detached only if it is still this runner's, so one installed by someone else in
  // the meantime stays.
  if (auto* render = m_world.GetSystem<RenderSystem>(); render && render->device() == m_renderer.get())
    render->SetDevice(nullptr);
  // The renderer is shared, so dropping this pointer need not destroy it; the explicit Shutdown
  // runs while the context still exists.
  if (m_renderer) m_renderer->Shutdown();
  m_renderer.reset();
  if (m_input) {
    if (auto* input = m_world.GetSystem<InputSystem>(); input && input->backend() == m_input.get())
      input->SetBackend(nullptr);
    m_input.reset();
  }
  m_window.reset();
}

void WindowedRunner::HandleEvent(const SDL_Event& e) {
  if (m_rawEvent) m_rawEvent(e);
  if (m_gui) m_gui->ProcessEvent(e);
  switch (e.type) {
    case SDL_QUIT: m_quit = true; return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: m_minimized = true; return;
    case SDL_APP_DIDENTERFOREGROUND: m_minimized = false; return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: m_minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: m_minimized = false; break;
        default: break;
      }
      return;
    case SDL_KEYDOWN:
      // Key repeats are swallowed without toggling, so holding F11 switches once. The release is
      // not caught here and still reaches the input backend.
      if (e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) m_window->ToggleFullscreen();
        return;
      }
      break;
    default: break;
  }
  if (IsPointerPressOrMove(e.type) && m_gui && m_gui->wantsPointer()) return;
  if (m_input) m_input->HandleEvent(e);
}

void WindowedRunner::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

bool WindowedRunner::LimitReached() const {
  if (m_clock) return m_clock->Ended();
  if (m_options.frames >= 0 && m_frames >= m_options.frames) return true;
  return m_options.seconds >= 0 && Time::GameTimeD() >= m_options.seconds;
}

// On the real clock only a frame limit is known ahead; a time limit is seen after the frame that passed it.
bool WindowedRunner::NextFrameIsLast() const {
  if (m_clock) return m_clock->NextIsLast();
  return m_options.frames >= 0 && m_frames + 1 >= m_options.frames;
}

bool WindowedRunner::StepFrame() {
  if (!isOpen()) return false;
  GlPassTimer& timer = m_renderer->passTimer();
  timer.Mark(GlPass::Other);
  PumpEvents();
  bool stopping = m_quit || LimitReached();
  if (stopping && m_screenshotDone) return false;
  if (m_minimized && !stopping) {
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    m_pacer->Resync();
    return true;
  }
  m_pacer->SetTargetFrameRate(Time::TargetFrameRate());
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at the display's rate and a sleep would stall the page: a frame that is not
  // due yet under the cap is skipped instead.
  if (m_pacer->WaitTime(Now()) > 0 && !stopping) return true;
#else
  double wait = m_pacer->WaitTime(Now());
  if (wait > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    PumpEvents();
  }
#endif
  const float measured = static_cast<float>(m_pacer->BeginFrame(Now()));
  // The screenshot comes from the frame that ends the run (one extra frame when the end came from outside).
  const bool last = stopping || NextFrameIsLast();
  float dt = measured;
  if (m_clock) {
    m_clock->BeginFrame();
    dt = m_clock->frameTime();
  }

  Vector2Int pixels = m_window->drawableSize();
  Screen::SetResolution(pixels.x, pixels.y);
  m_renderer->SetDrawableSize(pixels.x, pixels.y);
  m_renderer->SetRenderScale(QualitySettings::renderScale());
  m_gui->NewFrame();
  if (m_beforeFrame) m_beforeFrame(m_frames);
  m_world.Step(dt);
  if (m_overlay) m_overlay({pixels.x, pixels.y, m_window->pixelsPerPoint(), m_frames});
  timer.Mark(GlPass::Logic);
  m_gui->Render();
  timer.Mark(GlPass::Gui);
  ++m_frames;
  if (m_clock) m_clock->EndFrame();
  if (last && !m_screenshotDone) {
    m_screenshotDone = true;
    PixelImage shot;
    shot.width = pixels.x;
    shot.height = pixels.y;
    std::string error;
    if (ReadFramebufferRgba(pixels.x, pixels.y, shot.rgba, error) && WritePng(m_options.screenshotPath, shot, error))
      Log::Message("Screenshot written to " + m_options.screenshotPath);
    else
      m_failure = {Status::ScreenshotFailed, error, 0};
  }
  timer.Mark(GlPass::Other);
  m_window->SwapBuffers();
  timer.Mark(GlPass::Swap);
#ifdef __EMSCRIPTEN__
  // The page keeps its loading screen over the canvas until a frame is really drawn; it drops the hook then.
  EM_ASM({
    if (Module.engineFrameDrawn) Module.engineFrameDrawn();
  });
#endif
  RunPendingBackgroundWork();
  if (m_stopWhen && m_stopWhen()) m_quit = true;
  return true;
}

WindowedRunner::Result WindowedRunner::Run() {
  if (!isOpen()) {
    Result opened = Open();
    if (!opened.ok()) return opened;
  }
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls one frame per display refresh. This call does not return (the page
  // lives on, and so do the caller's locals), so a run in the browser ends only when the page is closed.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* runner = static_cast<WindowedRunner*>(self);
        if (runner->StepFrame()) return;
        emscripten_cancel_main_loop();
        runner->Close();
        Log::Message("The run has ended; reload the page to play again.");
      },
      this, 0, 1);
#endif
  while (StepFrame()) {
  }
  // m_failure stays Ok unless the screenshot failed, and it is stored with a frame count of 0, so
  // the real count is filled in here.
  Result result = m_failure;
  result.frames = m_frames;
  Close();
  return result;
}

}  // namespace engine
