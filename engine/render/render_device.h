#pragma once
// Turns a camera's render queue into pixels. The OpenGL one lives in gl_renderer; headless runs have none.
namespace engine {

struct RenderQueue;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Once a frame before the first camera; with EndFrame, makes sure what no camera covers is cleared.
  virtual void BeginFrame() = 0;
  virtual void DrawView(const RenderQueue& queue) = 0;
  // Once a frame after the last camera.
  virtual void EndFrame() {}
};

}  // namespace engine
