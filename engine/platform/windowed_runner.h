#pragma once
// Plays a world in a window: real clock, SDL events to the input module and to Dear ImGui, one world step a
// frame, the world's cameras drawn by the render system, then the overlay (canvases) and Dear ImGui on top.
//
// With a fixed frame time the run keeps the game's own clock instead, as the headless runner does: each frame
// advances the game by exactly that time however long it took to draw, real time (routines waiting in real
// time, the UI's clicks) is the sum of the frames, and the limits end the run at the same frame as a headless
// run with the same limits. Scripted input then lands on the same frames, so a script shows the same screens
// and logs the same lines in a window as headless, on a fast machine or a slow one.
//
// One frame:
//   1. events       raw hook, Dear ImGui, input (pointer events over a Dear ImGui window are kept from the
//                   game), window events (close, minimise, F11 full screen)
//   2. pacing       wait for the target frame rate (Time::TargetFrameRate), measure the frame time (or take
//                   the fixed one); the events that came during the wait join this frame
//   3. GUI frame    Dear ImGui frame opens, so OnGUI code in the step can use it
//   4. before hook  SetBeforeFrame
//   5. world step   World::Step(frame time): rendering happens in its render stage
//   6. overlay      SetOverlay: canvases draw into Dear ImGui draw lists here
//   7. GUI draw     Dear ImGui renders; then the screenshot (when this is the last frame), then the swap
// While the window is minimised no frames run, so game time stands still.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/run_transcript.h"
#include "engine/platform/window.h"

union SDL_Event;

namespace engine {

class FramePacer;
class GlRenderer;
class GuiContext;
class SdlInputBackend;

struct OverlayFrame {
  int pixelWidth = 0;  // drawable size
  int pixelHeight = 0;
  float pixelsPerPoint = 1;  // Dear ImGui coordinates are points: pixel / pixelsPerPoint
  int64_t frame = 0;
};

class WindowedRunner {
 public:
  struct Options {
    WindowOptions window;
    int64_t frames = -1;         // stop after this many frames (< 0: no limit)
    double seconds = -1;         // stop once this much game time has passed (< 0: no limit)
    std::string screenshotPath;  // PNG of the last frame; empty: none
    bool installSdlInput = true; // give the world's InputSystem the SDL backend
    // > 0: the game's own clock, this many seconds a frame whatever the real clock says (see above), so a
    // scripted run plays the same frames at any drawing speed; <= 0: the real frame time.
    double fixedFrameTime = -1;
    bool keepTranscript = false;  // collect the run's log lines with their frame numbers
    // Where the libraries that opening the window loads are listed for the next start's DriverPreload (empty:
    // not listed), and those this start's preload loaded.
    std::string driverListFile;
    std::vector<std::string> preloadedLibraries;
  };

  enum class Status { Ok, NoDisplay, WindowFailed, RendererFailed, ScreenshotFailed };
  struct Result {
    Status status = Status::Ok;
    std::string message;
    int64_t frames = 0;
    bool ok() const { return status == Status::Ok; }
  };

  WindowedRunner(World& world, Options options);
  ~WindowedRunner();
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // Window, GL context, renderer (given to the world's RenderSystem), Dear ImGui and input. Without a display:
  // Status::NoDisplay with kNoDisplayMessage.
  Result Open();
  // Opens when needed, then runs frames until a limit, the window's close or RequestQuit.
  Result Run();
  // One frame as above; false, without a frame, once the run should end. Run is a loop of these.
  bool StepFrame();
  void RequestQuit() { m_quit = true; }
  bool isOpen() const { return m_window != nullptr; }
  int64_t framesRun() const { return m_frames; }
  // "<frame> <Type>: <message>" for every line logged since the runner was made (keepTranscript), as the
  // headless runner writes them.
  const std::vector<std::string>& Transcript() const;
  bool WriteTranscript(const std::string& path) const;

  // Every SDL event, before Dear ImGui and the input module see it.
  void SetRawEventHook(std::function<void(const SDL_Event&)> hook) { m_rawEvent = std::move(hook); }
  void SetBeforeFrame(std::function<void(int64_t frame)> hook) { m_beforeFrame = std::move(hook); }
  void SetOverlay(std::function<void(const OverlayFrame&)> hook) { m_overlay = std::move(hook); }
  // Asked after each frame; true ends the run (the frame just drawn is the last one).
  void SetStopWhen(std::function<bool()> stop) { m_stopWhen = std::move(stop); }

  Window* window() const { return m_window.get(); }
  GlRenderer* renderer() const { return m_renderer.get(); }
  GuiContext* gui() const { return m_gui.get(); }
  SdlInputBackend* input() const { return m_input.get(); }

 private:
  void PumpEvents();
  void HandleEvent(const SDL_Event& e);
  bool LimitReached() const;
  bool NextFrameIsLast() const;
  void Close();

  World& m_world;
  Options m_options;
  std::unique_ptr<Window> m_window;
  std::shared_ptr<GlRenderer> m_renderer;
  std::unique_ptr<GuiContext> m_gui;
  std::shared_ptr<SdlInputBackend> m_input;
  std::function<void(const SDL_Event&)> m_rawEvent;
  std::function<void(int64_t)> m_beforeFrame;
  std::function<void(const OverlayFrame&)> m_overlay;
  std::function<bool()> m_stopWhen;
  int64_t m_frames = 0;
  bool m_quit = false;
  bool m_minimized = false;
  bool m_screenshotDone = true;
  std::unique_ptr<FramePacer> m_pacer;
  std::optional<FrameClock> m_clock;  // with a fixed frame time
  std::unique_ptr<RunTranscript> m_transcript;
  Result m_failure;  // a screenshot that could not be written
};

}  // namespace engine
