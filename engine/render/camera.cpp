/*
 * Converts points between world, viewport and screen space and packs a camera's state into a
 * ViewSetup for drawing. The screen functions only scale by the pixel size and leave the rest to
 * their viewport counterparts. Matrices are worked out afresh on each call, so a changed field or
 * transform counts from the next call. Enabling a camera adds it to the world's RenderSystem,
 * whose list main() searches.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Camera* Camera::main() {
  World* world = World::Current();
  RenderSystem* system = world ? world->GetSystem<RenderSystem>() : nullptr;
  // The empty test also protects front() below, which needs at least one camera.
  if (!system || system->cameras().empty()) return nullptr;
  for (Camera* c : system->cameras())
    if (c->gameObject().tag() == "MainCamera") return c;
  return system->cameras().front();
}

// 0 can only mean unset here, because SetViewportSize stores nothing below 1.
int Camera::pixelWidth() const { return m_viewportWidth > 0 ? m_viewportWidth : Screen::width(); }
int Camera::pixelHeight() const { return m_viewportHeight > 0 ? m_viewportHeight : Screen::height(); }

// The lower limit also keeps aspect() from dividing by zero: a call with (0, 720) stores 1 by 720.
void Camera::SetViewportSize(int width, int height) {
  m_viewportWidth = width < 1 ? 1 : width;
  m_viewportHeight = height < 1 ? 1 : height;
}

void Camera::ClearViewportSize() { m_viewportWidth = m_viewportHeight = 0; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The scale is fixed at one, so a scaled camera object does not stretch the view.
  return glm::inverse(TRS(transform().position(), transform().rotation(), Vec3::One));
}

Matrix4x4 Camera::projectionMatrix() const {
  // The limits keep the matrix finite for odd field values: with both planes at 0, n becomes
  // 0.0001 and f 0.0011, so f - n never reaches zero.
  float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
  float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
  return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 v = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * v;
  // w is the camera-space depth, so a point level with the camera would divide by zero. Behind the
  // camera w is negative and x and y come out mirrored; the returned z, a distance and not a clip
  // depth, is then negative as well.
  float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return Vector3(vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z);
}

namespace {
// Camera-space direction through a viewport point, scaled so its z is 1.
Vector3 ViewportDirection(const Camera& cam, float vx, float vy) {
  // Same clamp as projectionMatrix, so this undoes its x and y scaling. At 60 degrees t is about
  // 0.577: vy = 1 gives y = 0.577, and vy = 0.5 gives 0.
  float t = std::tan(Mathf::Clamp(cam.fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
  return Vector3((vx * 2.0f - 1.0f) * t * cam.aspect(), (vy * 2.0f - 1.0f) * t, 1.0f);
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // The direction has z = 1, so the product lies exactly viewport.z along the forward axis, not
  // that far along the slanted line.
  Vector3 local = ViewportDirection(*this, viewport.x, viewport.y) * viewport.z;
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(Vector3(screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 local = ViewportDirection(*this, viewport.x, viewport.y);
  Vector3 dir = transform().rotation() * local;
  // `dir` advances one unit along forward, so this start lies on the near plane even at the view's
  // corners, where a unit vector would fall short.
  return Ray(transform().position() + dir * nearClipPlane, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(Vector3(screen.x / pixelWidth(), screen.y / pixelHeight(), 0.0f));
}

ViewSetup Camera::MakeViewSetup() const {
  ViewSetup v;
  v.view = worldToCameraMatrix();
  v.projection = projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.position = transform().position();
  Quat r = transform().rotation();
  v.forward = r * Vec3::Forward;
  v.right = r * Vec3::Right;
  v.up = r * Vec3::Up;
  v.pixelWidth = pixelWidth();
  v.pixelHeight = pixelHeight();
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.clearFlags = clearFlags;
  v.backgroundColor = backgroundColor;
  // Must follow viewProjection, from which the planes are taken.
  v.frustum = Frustum::FromMatrix(v.viewProjection);
  return v;
}

void Camera::OnEnable() { RenderSystem::Of(world()).Add(*this); }

void Camera::OnDisable() {
  if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::CameraClearFlags, "CameraClearFlags",
                     {{"Skybox", engine::CameraClearFlags::Skybox},
                      {"SolidColor", engine::CameraClearFlags::SolidColor},
                      {"Depth", engine::CameraClearFlags::Depth},
                      {"Nothing", engine::CameraClearFlags::Nothing}});
// The cullingMask setter takes an int and the cast keeps its bits: -1 becomes 0xFFFFFFFF, every
// layer.
ENGINE_REGISTER_COMPONENT(engine::Camera, "Camera", [](engine::TypeBuilder<engine::Camera>& t) {
  t.Field("fieldOfView", &engine::Camera::fieldOfView)
      .Field("nearClipPlane", &engine::Camera::nearClipPlane)
      .Field("farClipPlane", &engine::Camera::farClipPlane)
      .Field("clearFlags", &engine::Camera::clearFlags)
      .Field("backgroundColor", &engine::Camera::backgroundColor)
      .Field("depth", &engine::Camera::depth)
      .Setter("cullingMask", [](engine::Camera& c, int mask) { c.cullingMask = static_cast<uint32_t>(mask); });
});
