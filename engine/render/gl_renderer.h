#pragma once
// The OpenGL render device (GL 3.3 core or GLES 3.0; only calls both have). Needs the context current on
// the calling thread from Init to Shutdown. Scene space is left-handed; the camera's projection already maps
// it to OpenGL's clip space, and meshes wind counter-clockwise on screen, OpenGL's default front face.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/render_device.h"

namespace engine {

// Parts of a windowed frame, for the diagnostic pass timer.
enum class GlPass { Other, Logic, Shadow, Clear, Opaque, Sky, Transparent, Effects, Upscale, Gui, Swap };
constexpr int kGlPassCount = 11;

// Diagnostic timing of a frame's passes. While on, each mark waits for the driver (glFinish) and charges the
// wall time since the previous mark to a pass, so a slot holds what the rasteriser spent on that pass rather
// than what it queued. The waits slow the frame down: benchmarks and profiling only; off, a mark costs nothing.
class GlPassTimer {
 public:
  void SetEnabled(bool on);
  bool enabled() const { return m_enabled; }
  // Ends the pass in progress and charges it to `pass`.
  void Mark(GlPass pass);
  // Wall milliseconds charged to `pass` since the timer was switched on.
  double milliseconds(GlPass pass) const { return m_ms[static_cast<int>(pass)]; }
  // CPU milliseconds of the whole process (the software rasteriser's threads too) charged to `pass`: on a
  // loaded machine this moves far less than the wall time.
  double cpuMilliseconds(GlPass pass) const { return m_cpuMs[static_cast<int>(pass)]; }
  static const char* Name(GlPass pass);

 private:
  bool m_enabled = false;
  double m_last = 0, m_lastCpu = 0;
  double m_ms[kGlPassCount] = {};
  double m_cpuMs[kGlPassCount] = {};
};

class GlRenderer final : public RenderDevice {
 public:
  explicit GlRenderer(GlFlavor flavor);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders (or takes them from ProgramBinaryCache's folder, when set and the driver offers
  // program binaries) and uploads the primitives; false with the driver's message on failure.
  bool Init(std::string& error);
  // Frees every GL object; the context must still be current.
  void Shutdown();
  // Pixels of the default framebuffer (the window's drawable size).
  void SetDrawableSize(int width, int height);
  // Fraction of the drawable's pixels along each side the views are drawn at (clamped to [0.25, 1]); below 1
  // they go to an offscreen target that EndFrame stretches over the default framebuffer, so whatever is drawn
  // after the frame (the GUI) is at the full resolution.
  void SetRenderScale(float scale);

  void BeginFrame() override;
  void DrawView(const RenderQueue& queue) override;
  void EndFrame() override;

  // "OpenGL <version> (<renderer>)" of the current context.
  std::string Describe() const;
  // Triangles submitted since Init (all passes), for benchmarks.
  long long trianglesDrawn() const;
  // Whether the driver offers program binaries, and how Init came by its programs.
  bool programBinariesOffered() const;
  int programsFromCache() const;
  int programsCompiled() const;
  // Marks the renderer's own passes; the windowed runner marks the rest of the frame on it too.
  GlPassTimer& passTimer();

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// The colour buffer being drawn (before the swap), rows from the top, 4 bytes a pixel.
bool ReadFramebufferRgba(int width, int height, std::vector<unsigned char>& out, std::string& error);

}  // namespace engine
