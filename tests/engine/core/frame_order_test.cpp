/*
 * Steps a world through one frame and compares the order in which its phases ran with a fixed
 * list. A system, a few components, two coroutines, a delayed call and a scene provider each
 * append a line to g_phases when their turn comes. Some of that work is requested during the frame
 * itself, to show which later phase picks it up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

// Every phase of a frame logs one line here; the test compares the whole list with the documented order.
std::vector<std::string> g_phases;

class PhaseSystem : public WorldSystem {
 public:
  void OnInput(World&) override { g_phases.push_back("input"); }
  void OnFixedStep(World&, float) override { g_phases.push_back("physics step"); }
  void OnAnimate(World&, float) override { g_phases.push_back("animation"); }
  void OnTween(World&, float) override { g_phases.push_back("tweens"); }
  void OnRender(World&) override { g_phases.push_back("rendering"); }
  void OnGUI(World&) override { g_phases.push_back("system OnGUI"); }
};

class LateStarter : public Component {
 public:
  void Start() override { g_phases.push_back("Start of one enabled in FixedUpdate"); }
};

class Doomed : public Component {
 public:
  void OnDestroy() override { g_phases.push_back("deferred destruction"); }
};

class PhaseRecorder : public Component {
 public:
  Doomed* doomed = nullptr;
  bool spawned = false;

  // Before the frame, so the routine waiting for a frame is due in it.
  void Arm() {
    StartCoroutine(AfterAFrame());
    StartCoroutine(AtTheEnd());
    Invoke([] { g_phases.push_back("Invoke"); }, 0.0f);
  }
  void Start() override { g_phases.push_back("Start"); }
  void FixedUpdate() override {
    g_phases.push_back("FixedUpdate");
    // FixedUpdate runs twice in this frame, so the flag keeps it to one LateStarter. Its Start is
    // expected after both fixed steps and before Update.
    if (!spawned) {
      spawned = true;
      gameObject().AddComponent<LateStarter>();
    }
  }
  void Update() override { g_phases.push_back("Update"); }
  void LateUpdate() override { g_phases.push_back("LateUpdate"); }
  void OnGUI() override {
    g_phases.push_back("OnGUI");
    // Both requests are made in the middle of the frame and must wait: destruction comes after the
    // end-of-frame routines, and the scene load after that. Clearing the pointer keeps a later
    // OnGUI from using a destroyed component.
    if (doomed) world().Destroy(doomed);
    doomed = nullptr;
    world().LoadScene("Next");
  }
  Coroutine AfterAFrame() {
    co_await NextFrame();
    g_phases.push_back("routine after a frame");
  }
  Coroutine AtTheEnd() {
    co_await WaitForEndOfFrame();
    g_phases.push_back("routine at end of frame");
  }
};

class LoggingScenes : public SceneProvider {
 public:
  bool HasScene(const std::string&) const override { return true; }
  void LoadInto(World&, const std::string&) override { g_phases.push_back("scene load"); }
};

// The order written at the top of world.h, as one list: a frame of 0.04 s holds two fixed steps.
TEST(FrameOrder, EveryPhaseOfAFrameRunsInTheDocumentedOrder) {
  // Time and g_phases are shared by the whole process, so both are reset before the world is
  // built.
  Time::Reset();
  g_phases.clear();
  World world;
  world.SetSceneProvider(std::make_shared<LoggingScenes>());
  world.AddSystem<PhaseSystem>();
  GameObject* go = world.CreateGameObject("Recorder");
  // The recorder asks for a scene load itself, and this mark lets its object survive it.
  world.DontDestroyOnLoad(go);
  auto* recorder = go->AddComponent<PhaseRecorder>();
  recorder->doomed = go->AddComponent<Doomed>();
  // Arm must run before Step. A routine that first waited during this frame would not be due until
  // the next one, and its line would be missing.
  recorder->Arm();
  world.Step(0.04f);
  const std::vector<std::string> documented = {
      "input",
      "Start",
      "FixedUpdate", "physics step",
      "FixedUpdate", "physics step",
      "Start of one enabled in FixedUpdate",
      "Update",
      "routine after a frame",
      "Invoke",
      "animation",
      "tweens",
      "LateUpdate",
      "rendering",
      "OnGUI", "system OnGUI",
      "routine at end of frame",
      "deferred destruction",
      "scene load",
  };
  EXPECT_EQ(g_phases, documented);
}

}  // namespace
