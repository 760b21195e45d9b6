// Simulation steps of 200 boxes and spheres dropped on a ground box, through the engine's physics layer and
// through Bullet used directly, so the cost of the layer reads as the ratio of the two.
// This file includes Bullet headers on purpose: the raw case is the baseline. The raw bodies get the
// layer's shapes and settings: sleep thresholds, friction and the swept test of fast small bodies (Bullet's
// own defaults put resting bodies to sleep far sooner, which would compare settings rather than the layer).
// The raw ground is what a direct Bullet user writes: a static rigid body of no mass. The spin cap, drag and
// the event and transform bookkeeping are the layer's cost.
//
// Every iteration builds a fresh scene, lets it run to a fixed state outside the measurement, then measures a
// fixed run of steps: the same bodies in the same state every time, instead of a pile that falls asleep while
// the benchmark decides how long to run. The time is the CPU time of the stepping thread (the machine is
// shared with builds; wall time swings with their load, the thread's own CPU time much less).
// Two states: landing (a pile: bodies hitting the ground and each other) and resting (the bodies spread
// apart on the ground and all asleep, as debris lies after a level's shots).
// The pairs are named <subject>/ours and <subject>/floor; scripts/bench prints the ratio of their medians.
// PhysicsStep200Paired runs both in one iteration, step for step in alternating order, and reports the ratio
// of the two sums (counter "ratio"): both sides see the same moment of the machine's load.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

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
constexpr int kLandingSettle = 60;   // bodies landing and piling up, not free fall
constexpr int kRestingSettle = 300;  // 6 s: every spread body has slept for a while
constexpr int kMeasuredSteps = 40;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

enum class Layout { Pile, Spread };

engine::Vector3 Spot(Layout layout, int i) {
  if (layout == Layout::Spread) return engine::Vector3((i % 20) * 2.0f - 19.0f, 0.5f, (i / 20) * 2.0f - 9.0f);
  return engine::Vector3((i % 10) * 1.1f - 5.0f, 1.0f + (i / 100) * 1.2f + (i % 3) * 0.3f, ((i / 10) % 10) * 1.1f - 5.0f);
}

class LayerScene {
 public:
  explicit LayerScene(Layout layout) : m_physics(engine::PhysicsSystem::Of(m_world)) {
    engine::Time::Reset();
    m_physics.SetAutoSimulation(false);
    engine::GameObject* ground = m_world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    for (int i = 0; i < kBodies; ++i) {
      engine::GameObject* go = m_world.CreateGameObject("Body");
      go->transform().SetPosition(Spot(layout, i));
      if (i % 2) go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.8f));
      else go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
      go->AddComponent<engine::Rigidbody>();
    }
  }
  void Step() { m_physics.Simulate(kStep); }

 private:
  engine::World m_world;
  engine::PhysicsSystem& m_physics;
};

class RawScene {
 public:
  explicit RawScene(Layout layout)
      : m_dispatcher(&m_config),
        m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config),
        m_groundShape(btVector3(20, 0.5f, 20)),
        m_box(btVector3(0.4f, 0.4f, 0.4f)),
        m_sphere(0.4f) {
    m_world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &m_groundShape);
    m_ground = std::make_unique<btRigidBody>(groundInfo);
    m_ground->setFriction(0.6f);
    m_ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    m_world.addRigidBody(m_ground.get());
    for (int i = 0; i < kBodies; ++i) {
      btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&m_box) : &m_sphere;
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setSleepingThresholds(0.1f, 0.1f);
      body->setFriction(0.6f);
      body->setCcdMotionThreshold(0.5f * 0.8f);  // half and 0.4 times the smallest extent, as the layer sets
      body->setCcdSweptSphereRadius(0.4f * 0.8f);
      engine::Vector3 p = Spot(layout, i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      m_world.addRigidBody(body.get());
      m_bodies.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
    m_world.removeRigidBody(m_ground.get());
  }
  void Step() { m_world.stepSimulation(kStep, 0, kStep); }

 private:
  btDefaultCollisionConfiguration m_config;
  btCollisionDispatcher m_dispatcher;
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  btDiscreteDynamicsWorld m_world;
  btBoxShape m_groundShape;
  btBoxShape m_box;
  btSphereShape m_sphere;
  std::unique_ptr<btRigidBody> m_ground;
  std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

// Manual time = CPU seconds of one step, averaged over the measured run.
template <class Scene>
void Measure(benchmark::State& state, Layout layout, int settle) {
  for (auto _ : state) {
    Scene scene(layout);
    for (int i = 0; i < settle; ++i) scene.Step();
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kMeasuredSteps; ++i) scene.Step();
    state.SetIterationTime((ThreadCpuSeconds() - start) / kMeasuredSteps);
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}

void LandingLayer(benchmark::State& state) { Measure<LayerScene>(state, Layout::Pile, kLandingSettle); }
void LandingRaw(benchmark::State& state) { Measure<RawScene>(state, Layout::Pile, kLandingSettle); }
void RestingLayer(benchmark::State& state) { Measure<LayerScene>(state, Layout::Spread, kRestingSettle); }
void RestingRaw(benchmark::State& state) { Measure<RawScene>(state, Layout::Spread, kRestingSettle); }

void Paired(benchmark::State& state) {
  double ours = 0, floor = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    LayerScene layer(Layout::Pile);
    RawScene raw(Layout::Pile);
    for (int i = 0; i < kLandingSettle; ++i) {
      layer.Step();
      raw.Step();
    }
    double iterationOurs = 0;
    for (int i = 0; i < kMeasuredSteps; ++i) {
      // Alternating order, so neither side always runs with the other's data freshly evicted from the cache.
      const bool layerFirst = i % 2 == 0;
      for (int side = 0; side < 2; ++side) {
        const bool isLayer = (side == 0) == layerFirst;
        const double start = ThreadCpuSeconds();
        if (isLayer) layer.Step();
        else raw.Step();
        const double spent = ThreadCpuSeconds() - start;
        (isLayer ? iterationOurs : floor) += spent;
      }
    }
    ours += iterationOurs;
    steps += kMeasuredSteps;
    state.SetIterationTime(iterationOurs / kMeasuredSteps);
  }
  state.counters["ours_us"] = steps ? 1e6 * ours / static_cast<double>(steps) : 0;
  state.counters["floor_us"] = steps ? 1e6 * floor / static_cast<double>(steps) : 0;
  state.counters["ratio"] = floor > 0 ? ours / floor : 0;
}

BENCHMARK(LandingLayer)->Name("PhysicsStep200/ours")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(12);
BENCHMARK(LandingRaw)->Name("PhysicsStep200/floor")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(12);
BENCHMARK(RestingLayer)->Name("PhysicsStep200Resting/ours")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4);
BENCHMARK(RestingRaw)->Name("PhysicsStep200Resting/floor")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4);
BENCHMARK(Paired)->Name("PhysicsStep200Paired")->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(12);

}  // namespace
