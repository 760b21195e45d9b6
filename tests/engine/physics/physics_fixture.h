/*
 * Gives each physics test a world of its own and short ways to fill it and move it forward. The
 * helpers create an object, place it and add its collider, then a body where one is wanted, and
 * return a pointer to something that lives in the world. Fixtures that build on this one call its
 * SetUp first.
 */
#pragma once
// Small worlds for the physics tests: a ground box whose top is at y = 0, balls and boxes, one frame per
// fixed step.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics_test {

// Compares axis by axis, so eps bounds each difference on its own and not the distance between the
// points.
inline void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
 protected:
  // The clock is static and not part of the world, so a new world alone would not set it back.
  void SetUp() override { Time::Reset(); }

  PhysicsSystem& physics() { return PhysicsSystem::Of(world); }

  GameObject* Ground(int layer = 9, float top = 0.0f) {
    GameObject* go = world.CreateGameObject("Ground");
    go->SetLayer(layer);
    // The box is 1 m thick and placed by its centre: top = 0 puts the centre at -0.5 and the
    // underside at -1.
    go->transform().SetPosition({0, top - 0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return go;
  }

  Rigidbody* Ball(const Vector3& position, float radius = 0.5f, float mass = 1.0f) {
    GameObject* go = world.CreateGameObject("Ball");
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }

  Rigidbody* Crate(const Vector3& position, const Vector3& size = Vector3(1), float mass = 1.0f) {
    GameObject* go = world.CreateGameObject("Crate");
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }

  // One frame of one fixed step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  World world;
};

}  // namespace engine::physics_test
