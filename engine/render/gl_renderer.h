#pragma once
// The OpenGL render device (GL 3.3 core or GLES 3.0; only calls both have). Needs the context current on
// the calling thread from Init to Shutdown. Scene space is left-handed; the camera's projection already maps
// it to OpenGL's clip space, and meshes wind counter-clockwise on screen, OpenGL's default front face.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

enum class GlFlavor { Desktop33, Es30 };

class GlRenderer final : public RenderDevice {
 public:
  explicit GlRenderer(GlFlavor flavor);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and uploads the primitives; false with the driver's message on failure.
  bool Init(std::string& error);
  // Frees every GL object; the context must still be current.
  void Shutdown();
  // Pixels of the default framebuffer (the window's drawable size).
  void SetDrawableSize(int width, int height);

  void BeginFrame() override;
  void DrawView(const RenderQueue& queue) override;
  void EndFrame() override;

  // "OpenGL <version> (<renderer>)" of the current context.
  std::string Describe() const;
  // Triangles submitted since Init (all passes), for benchmarks.
  long long trianglesDrawn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// The colour buffer being drawn (before the swap), rows from the top, 4 bytes a pixel.
bool ReadFramebufferRgba(int width, int height, std::vector<unsigned char>& out, std::string& error);

}  // namespace engine
