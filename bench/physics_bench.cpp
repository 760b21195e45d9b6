// One simulation step of 200 boxes and spheres dropped on a ground box, through the engine's physics layer
// and through Bullet used directly, so the cost of the layer reads as the ratio of the two.
// This file includes Bullet headers on purpose: the raw case is the baseline. The raw bodies get the
// layer's shapes and settings: sleep thresholds, friction and the swept test of fast small bodies (Bullet's
// own defaults put resting bodies to sleep far sooner, which would compare settings rather than the layer).
// The spin cap, drag and the event and transform bookkeeping are the layer's cost.
// The pair is named <subject>/ours and <subject>/floor; scripts/bench prints the ratio of their medians.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 60;  // state measured: bodies landing and piling up, not free fall

engine::Vector3 Spot(int i) {
  return engine::Vector3((i % 10) * 1.1f - 5.0f, 1.0f + (i / 100) * 1.2f + (i % 3) * 0.3f, ((i / 10) % 10) * 1.1f - 5.0f);
}

void LayerStep(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  auto& physics = engine::PhysicsSystem::Of(world);
  physics.SetAutoSimulation(false);
  engine::GameObject* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  for (int i = 0; i < kBodies; ++i) {
    engine::GameObject* go = world.CreateGameObject("Body");
    go->transform().SetPosition(Spot(i));
    if (i % 2) go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.8f));
    else go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    go->AddComponent<engine::Rigidbody>();
  }
  for (int i = 0; i < kSettleSteps; ++i) physics.Simulate(kStep);
  for (auto _ : state) physics.Simulate(kStep);
  state.SetItemsProcessed(state.iterations() * kBodies);
}

void RawBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(20, 0.5f, 20));
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setFriction(0.6f);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&ground);
  btBoxShape box(btVector3(0.4f, 0.4f, 0.4f));
  btSphereShape sphere(0.4f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kBodies; ++i) {
    btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&box) : &sphere;
    btVector3 inertia;
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(0.1f, 0.1f);
    body->setFriction(0.6f);
    body->setCcdMotionThreshold(0.5f * 0.8f);  // half and 0.4 times the smallest extent, as the layer sets
    body->setCcdSweptSphereRadius(0.4f * 0.8f);
    engine::Vector3 p = Spot(i);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
  for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
  state.SetItemsProcessed(state.iterations() * kBodies);
  for (auto& body : bodies) world.removeRigidBody(body.get());
  world.removeCollisionObject(&ground);
}

BENCHMARK(LayerStep)->Name("PhysicsStep200/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletStep)->Name("PhysicsStep200/floor")->Unit(benchmark::kMicrosecond);

}  // namespace
