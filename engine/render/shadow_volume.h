#pragma once
// Where a directional light's shadow map looks: an orthographic box along the light that holds the part of the
// camera's view up to the shadow distance. The box is sized by the sphere around that part, so it keeps its
// size while the camera turns, and its centre moves in whole shadow-map texels, so shadow edges hold still.
#include "engine/math/math.h"
#include "engine/render/render_queue.h"

namespace engine {

struct ShadowVolumeInput {
  Vector3 lightForward{0, -1, 0};  // direction the light shines
  float shadowDistance = 45.0f;    // from the camera
  int mapSize = 1024;              // texels per side
  float casterReach = 100.0f;      // how far towards the light casters outside the view are still caught
};

struct ShadowVolume {
  Matrix4x4 viewProjection{1};  // world to the shadow map's OpenGL clip space
  float texelSize = 0;          // world units one shadow-map texel covers
};

ShadowVolume FitShadowVolume(const ViewSetup& view, const ShadowVolumeInput& input);

}  // namespace engine
