#pragma once
// A small scene of primitives for looking at the renderer: a sand-coloured ground, a red box with a light
// throwing its shadow to the right, a few other shapes, a line and a looping particle effect, seen by a
// "MainCamera" from in front and above. The screenshot check and the render benchmark use it.
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

struct PrimitiveDemoScene {
  Camera* camera = nullptr;
  Light* light = nullptr;
  MeshRenderer* ground = nullptr;
  MeshRenderer* box = nullptr;

  // A ground point in the box's shadow, seen by the camera, and one in full light.
  Vector3 ShadowedGroundPoint() const;
  Vector3 LitGroundPoint() const;
};

PrimitiveDemoScene BuildPrimitiveDemoScene(World& world);

}  // namespace engine
