// Cost of one frame of animation for a crowd of characters: 100 animators playing the demo gunslinger
// controllers (transform tracks on a child, events at draw, shot and holster), and of reading a controller.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace {

constexpr int CHARACTERS = 100;
constexpr float FRAME = 1.0f / 60.0f;

// Takes the demo controllers' events without logging, so the bench measures the animators.
class EventCounter : public engine::Component {
 public:
  int64_t count = 0;
  void LogEvent(const std::string&) { ++count; }
};

std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::string(DUEL_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<const engine::AnimatorController> Demo(const char* name) {
  std::string file = std::string("animators/") + name + ".json";
  return engine::ParseAnimatorController(ReadContent(file), file);
}

struct Crowd {
  engine::World world;
  std::vector<engine::Animator*> animators;
  std::vector<EventCounter*> counters;

  explicit Crowd(const std::shared_ptr<const engine::AnimatorController>& controller) {
    engine::Time::Reset();
    engine::Random::InitState(7);
    world.MakeCurrent();
    for (int i = 0; i < CHARACTERS; ++i) {
      auto* root = world.CreateGameObject("Gunslinger" + std::to_string(i));
      auto* body = world.CreateGameObject("Body", &root->transform());
      world.CreateGameObject("RightArm", &body->transform());
      auto* animator = root->AddComponent<engine::Animator>();
      animator->SetController(controller);
      animator->SetSpeed(engine::Random::Range(0.8f, 1.2f));  // out of step, as a gang is
      animators.push_back(animator);
      counters.push_back(root->AddComponent<EventCounter>());
    }
  }
  int64_t events() const {
    int64_t n = 0;
    for (auto* c : counters) n += c->count;
    return n;
  }
};

void BM_AnimatorFrame100Autoplay(benchmark::State& state) {
  Crowd crowd(Demo("demo_character_autoplay"));
  for (auto _ : state) crowd.world.Step(FRAME);
  state.SetItemsProcessed(state.iterations() * CHARACTERS);
  state.counters["events/frame"] = static_cast<double>(crowd.events()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorFrame100Autoplay);

// The parameter-driven controller, with every character drawing, shooting and holstering on its own clock.
void BM_AnimatorFrame100Driven(benchmark::State& state) {
  Crowd crowd(Demo("demo_character"));
  int64_t frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < CHARACTERS; ++i) {
      int64_t phase = (frame + i * 7) % 180;  // a 3 s cycle per character
      engine::Animator* a = crowd.animators[static_cast<size_t>(i)];
      if (phase == 0) a->SetInteger("GunDraw", 1);
      if (phase == 60 || phase == 90) a->SetTrigger("Shoot");
      if (phase == 130) a->SetInteger("GunDraw", 0);
    }
    crowd.world.Step(FRAME);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * CHARACTERS);
}
BENCHMARK(BM_AnimatorFrame100Driven);

void BM_ParseDemoController(benchmark::State& state) {
  std::string text = ReadContent("animators/demo_character.json");
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseAnimatorController(text, "animators/demo_character.json"));
}
BENCHMARK(BM_ParseDemoController);

}  // namespace

ENGINE_REGISTER_OPERATION(EventCounter, LogEvent);
