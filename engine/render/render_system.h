#pragma once
// The rendering module in the frame: keeps the enabled cameras, lights and drawn components of one world,
// advances particles and trails after LateUpdate, and, when a render device is set (a window with a GL
// context), draws every enabled camera by depth. Headless it draws nothing; the queries still work.
// Components register in OnEnable and leave in OnDisable, which always runs before they go away.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/render_device.h"
#include "engine/render/render_queue.h"

namespace engine {

class Camera;
class Light;

class RenderSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Rendering; }
  // The world's render system, added on first use.
  static RenderSystem& Of(World& world);

  void SetDevice(std::shared_ptr<RenderDevice> device) { m_device = std::move(device); }
  RenderDevice* device() const { return m_device.get(); }
  void OnRender(World& world) override;

  // Particles and trails by one frame (OnRender does this itself).
  void Simulate(float deltaTime, double gameTime);
  // What `camera` would draw now.
  void BuildQueue(const Camera& camera, RenderQueue& out) const;

  const std::vector<Camera*>& cameras() const { return m_cameras; }  // in the order they were enabled
  std::vector<Camera*> CamerasByDepth() const;                       // drawing order, stable
  const std::vector<Light*>& lights() const { return m_lights; }
  Light* mainLight() const { return m_lights.empty() ? nullptr : m_lights.front(); }
  int64_t viewsDrawn() const { return m_viewsDrawn; }

  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Drawable& d);
  void Remove(Drawable& d);
  void Add(Simulated& s);
  void Remove(Simulated& s);

 private:
  std::shared_ptr<RenderDevice> m_device;
  std::vector<Camera*> m_cameras;
  std::vector<Light*> m_lights;
  std::vector<Drawable*> m_drawables;
  std::vector<Simulated*> m_simulated;
  RenderQueue m_queue;  // reused every view
  int64_t m_viewsDrawn = 0;
};

}  // namespace engine
