#pragma once
// A perspective camera looking along its transform's +Z. Screen points are pixels with the origin at the
// bottom-left corner and y up (as the input module reports the pointer); a screen point's z is the distance
// in front of the camera along its forward axis. The pixel size is the window's drawable size (Screen) unless
// a viewport size is set (headless runs, tests, off-screen views).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/ray.h"
#include "engine/render/render_queue.h"

namespace engine {

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.3f;   // world units
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // SolidColor clear
  float depth = 0;                   // cameras draw from low to high depth
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers this camera shows

  // The first enabled camera of the current world whose object is tagged "MainCamera", else its first
  // enabled camera; nullptr when there is none.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
  void SetViewportSize(int width, int height);  // sizes below 1 count as 1
  void ClearViewportSize();                     // back to following the screen
  bool hasViewportSize() const { return m_viewportWidth > 0; }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;  // to OpenGL clip space

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;  // x, y in 0..1 across the view
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.0f)); }
  Ray ViewportPointToRay(const Vector3& viewport) const;

  ViewSetup MakeViewSetup() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_viewportWidth = 0, m_viewportHeight = 0;  // 0: follow the screen
};

}  // namespace engine
