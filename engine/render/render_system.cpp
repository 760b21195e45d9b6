/*
 * Runs the rendering step of a world's frame: it simulates first, then builds and draws one queue
 * per camera. The lists hold plain pointers that the system does not own. Their order matters: the
 * first light is the main one, and cameras of equal depth draw in the order they were enabled.
 * Every view is built in the same m_queue, so what a device reads from it is overwritten by the
 * next camera.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/shadow_volume.h"

namespace engine {
namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // An item listed twice would be drawn or simulated twice a frame.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  // Filling the gap with the last item would be quicker, but could change which light is the main
  // one.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* s = world.GetSystem<RenderSystem>()) return *s;
  return *world.AddSystem<RenderSystem>();
}

void RenderSystem::Add(Camera& c) { AddOnce(m_cameras, &c); }
void RenderSystem::Remove(Camera& c) { RemoveKeepingOrder(m_cameras, &c); }
void RenderSystem::Add(Light& l) { AddOnce(m_lights, &l); }
void RenderSystem::Remove(Light& l) { RemoveKeepingOrder(m_lights, &l); }
void RenderSystem::Add(Drawable& d) { AddOnce(m_drawables, &d); }
void RenderSystem::Remove(Drawable& d) { RemoveKeepingOrder(m_drawables, &d); }
void RenderSystem::Add(Simulated& s) { AddOnce(m_simulated, &s); }
void RenderSystem::Remove(Simulated& s) { RemoveKeepingOrder(m_simulated, &s); }

std::vector<Camera*> RenderSystem::CamerasByDepth() const {
  std::vector<Camera*> out = m_cameras;
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void RenderSystem::Simulate(float deltaTime, double gameTime) {
  for (Simulated* s : m_simulated) s->Simulate(deltaTime, gameTime);
}

void RenderSystem::BuildQueue(const Camera& camera, RenderQueue& out) const {
  // Clear also resets the light, so without a main light `present` stays false and the shadow
  // fields keep their defaults.
  out.Clear();
  out.view = camera.MakeViewSetup();
  out.environment = RenderSettings::Current();
  if (const Light* light = mainLight()) {
    LightSetup& l = out.light;
    l.present = true;
    l.toLight = -Vec3::Normalized(light->transform().forward());
    l.color = light->color;
    l.intensity = light->intensity;
    l.shadowMapSize = light->shadowMapSize();
    // A light without a map or with no shadow strength skips the fitting below and keeps the
    // identity shadow matrix.
    l.shadows = l.shadowMapSize > 0 && light->shadowStrength > 0;
    l.softShadows = light->shadows == LightShadows::Soft;
    l.shadowStrength = Mathf::Clamp01(light->shadowStrength);
    if (l.shadows) {
      ShadowVolumeInput in;
      in.lightForward = -l.toLight;
      in.shadowDistance = out.environment.shadowDistance;
      in.mapSize = l.shadowMapSize;
      // Fits around out.view, which is why the view and the environment are filled in before the
      // light.
      ShadowVolume volume = FitShadowVolume(out.view, in);
      l.shadowViewProjection = volume.viewProjection;
      // The soft filter blends the texels up to one out; the offset clears that, with room, on surfaces the
      // light grazes.
      l.shadowBias = std::max(light->shadowBias, volume.texelSize * 2.5f);
    }
  }
  for (const Drawable* d : m_drawables) {
    int layer = d->drawableComponent().gameObject().layer();
    // Layer n is bit n of the mask: a mask of 5 (binary 101) lets layers 0 and 2 through. A
    // skipped drawable adds nothing to the queue, shadow casters included.
    if ((camera.cullingMask >> layer) & 1u) d->AppendTo(out);
  }
  out.Finish();
}

void RenderSystem::OnRender(World&) {
  // Comes before the device check, so trails and particles keep ageing in a headless run.
  Simulate(Time::DeltaTime(), Time::GameTimeD());
  if (!m_device) return;
  m_device->BeginFrame();
  for (Camera* camera : CamerasByDepth()) {
    BuildQueue(*camera, m_queue);
    m_device->DrawView(m_queue);
    ++m_viewsDrawn;
  }
  m_device->EndFrame();
}

}  // namespace engine
