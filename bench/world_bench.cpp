// Frame cost of the object model: updating components, and the cost of objects whose components use no hook.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Mover : public engine::Component {
 public:
  void Update() override {
    engine::Vector3 p = transform().localPosition();
    p.x += engine::Time::DeltaTime();
    transform().SetLocalPosition(p);
  }
};

class Idle : public engine::Component {};

// At 100, 1,000 and 10,000 objects: the cost per object (items per second) should stay flat.
void BM_FrameOfUpdatingObjects(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i) world.CreateGameObject("Mover")->AddComponent<Mover>();
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameOf1000IdleObjects(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("Idle")->AddComponent<Idle>();
  world.Step(1 / 60.f);  // the base hooks run once and drop out of the frame lists
  for (auto _ : state) world.Step(1 / 60.f);
}
BENCHMARK(BM_FrameOf1000IdleObjects);

class Waiter : public engine::Component {
 public:
  engine::Coroutine Loop() {
    for (;;) co_await engine::WaitForSeconds(0.1f);
  }
  void Start() override { StartCoroutine(Loop()); }
};

void BM_FrameWith1000WaitingRoutines(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("Waiter")->AddComponent<Waiter>();
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
}
BENCHMARK(BM_FrameWith1000WaitingRoutines);

}  // namespace
