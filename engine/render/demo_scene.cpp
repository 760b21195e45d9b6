/*
 * Builds a fixed scene in the given world and returns pointers to the parts a caller may want to
 * inspect or change. The two ground points are for comparing shadow with light: one is computed
 * from the current box and light, the other is a constant. The pointers are borrowed, so the
 * result is usable only while those objects exist.
 */
#include "engine/render/demo_scene.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"

namespace engine {
namespace {

// The scale is local and the position is in world space; the new object has no parent set here.
// Returns the renderer so the caller can keep it or reach its object.
MeshRenderer* Shape(World& world, const char* name, PrimitiveType type, const Vector3& position, const Vector3& scale,
                    const Color& color) {
  GameObject* go = world.CreateGameObject(name);
  go->transform().SetPosition(position);
  go->transform().SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = type;
  r->color = color;
  return r;
}

}  // namespace

Vector3 PrimitiveDemoScene::ShadowedGroundPoint() const {
  // Follow the light from a point inside the box, above its visible right side, down to the ground.
  Vector3 inside = box->transform().TransformPoint({0.25f, 0.25f, 0.25f});
  Vector3 d = light->transform().forward();
  // Solves inside.y + t * d.y = 0 for t. With the box as built, inside.y is 0.5 + 0.25 = 0.75. The
  // light must not be horizontal, or d.y is zero.
  return inside + d * (-inside.y / d.y);
}

// Left of the box and nearer the camera, on the side away from the shadow. It does not follow the
// box or light if they are moved.
Vector3 PrimitiveDemoScene::LitGroundPoint() const { return {-1.5f, 0.0f, -1.5f}; }

PrimitiveDemoScene BuildPrimitiveDemoScene(World& world) {
  PrimitiveDemoScene s;
  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 3, -8});
  cam->transform().LookAt(Vector3(0, 0.5f, 0));
  s.camera = cam->AddComponent<Camera>();
  s.camera->fieldOfView = 50;

  GameObject* sun = world.CreateGameObject("Sun");
  sun->transform().SetRotation(Quaternion::Euler(40, 60, 0));
  s.light = sun->AddComponent<Light>();
  s.light->shadows = LightShadows::Soft;
  s.light->shadowResolution = LightShadowResolution::Medium;

  s.ground = Shape(world, "Ground", PrimitiveType::Plane, {0, 0, 0}, {4, 1, 4}, {0.80f, 0.68f, 0.48f});
  // The camera's default culling mask has every bit set, so the ground stays visible on this
  // layer.
  s.ground->gameObject().SetLayer(9);
  s.box = Shape(world, "Box", PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.85f, 0.18f, 0.12f});
  Shape(world, "Sphere", PrimitiveType::Sphere, {-2.2f, 0.5f, 2}, {1, 1, 1}, {0.20f, 0.40f, 0.85f});
  Shape(world, "Capsule", PrimitiveType::Capsule, {2.6f, 1, 3}, {1, 1, 1}, {0.25f, 0.70f, 0.30f});
  Shape(world, "Cylinder", PrimitiveType::Cylinder, {-3.5f, 0.75f, 5}, {1, 0.75f, 1}, {0.90f, 0.80f, 0.20f});

  GameObject* rope = world.CreateGameObject("Line");
  auto* line = rope->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  // The three points hang above the cylinder, the sphere and the capsule; the sparks below start
  // at the last one.
  line->SetPositions({{-3.5f, 1.6f, 5}, {-2.2f, 1.2f, 2}, {2.6f, 2.2f, 3}});
  line->startColor = Color(1, 1, 1, 0.9f);
  line->endColor = Color(1, 0.9f, 0.3f, 0.9f);
  line->startWidth = line->endWidth = 0.06f;

  GameObject* sparks = world.CreateGameObject("Sparks");
  sparks->transform().SetPosition({2.6f, 2.2f, 3});
  // Turns the object's +Z to point straight up.
  sparks->transform().SetRotation(Quaternion::Euler(-90, 0, 0));
  auto* fx = sparks->AddComponent<ParticleEffect>();
  fx->loop = true;
  fx->rateOverTime = 60;
  fx->burstCount = 10;
  fx->gravityModifier = 0.5f;
  fx->startColor = Color(1, 0.8f, 0.3f, 1);
  // Alpha falls from 1 to 0, so particles end fully transparent.
  fx->endColor = Color(1, 0.3f, 0.1f, 0);
  return s;
}

}  // namespace engine
