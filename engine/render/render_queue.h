#pragma once
// What one camera draws this frame, gathered from the components without any graphics library: the view,
// the light and its shadow volume, mesh draws split into opaque, transparent and shadow casters, and the
// camera-facing geometry of lines, trails and particles. A render device turns it into pixels; tests read it.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/frustum.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_settings.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct ViewSetup {
  Matrix4x4 view{1};            // world to camera (left-handed, camera looks along +Z)
  Matrix4x4 projection{1};      // camera to OpenGL clip space
  Matrix4x4 viewProjection{1};
  Vector3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  int pixelWidth = 1, pixelHeight = 1;
  float nearClip = 0.3f, farClip = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;
  Frustum frustum;
};

struct LightSetup {
  bool present = false;
  Vector3 toLight{0, 1, 0};  // unit, from surfaces towards the light
  Color color = Color::White();
  float intensity = 1.0f;
  bool shadows = false;
  bool softShadows = false;
  int shadowMapSize = 0;            // texels per side
  float shadowStrength = 1.0f;      // 0: shadows invisible, 1: no direct light in shadow
  float shadowBias = 0.05f;         // world units along the normal (at least a few texels, against acne)
  Matrix4x4 shadowViewProjection{1};  // world to the shadow map's clip space
};

struct MeshDraw {
  PrimitiveType mesh = PrimitiveType::Box;
  Matrix4x4 model{1};
  Color color;
  bool receiveShadows = true;
  float viewDepth = 0;  // along the camera's forward; orders transparent draws back to front
};

struct EffectVertex {
  Vector3 position{0};
  Color color;
};

struct RenderQueue {
  ViewSetup view;
  LightSetup light;
  RenderEnvironment environment;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;  // colour alpha below 1, back to front after Finish()
  std::vector<MeshDraw> casters;      // everything that casts a shadow, visible or not
  std::vector<EffectVertex> effects;  // triangle list, alpha blended, drawn after the meshes

  void Clear();
  // Routes a visible mesh by its alpha.
  void AddMesh(const MeshDraw& draw);
  // Sorts the transparent list; called once everything has been added.
  void Finish();
  // Two triangles of a camera-facing square of side `size` around `centre`.
  void AddBillboard(const Vector3& centre, float size, const Color& color);
  // A camera-facing rectangle `width` across and `height` tall, turned `angle` radians in the view plane.
  void AddBillboard(const Vector3& centre, float width, float height, float angle, const Color& color);
};

}  // namespace engine
