#pragma once
// Turns a camera's render queue into pixels. The OpenGL one lives in gl_renderer; headless runs have none.
namespace engine {

struct RenderQueue;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Once a frame before the first camera (clears what no camera covers).
  virtual void BeginFrame() = 0;
  virtual void DrawView(const RenderQueue& queue) = 0;
};

}  // namespace engine
