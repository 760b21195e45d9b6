/*
 * Checks that an exception thrown by game code is caught by the world and logged. g_throwIn
 * selects the one hook that fails, and the hooks of Faulty and FaultySystem ask MaybeThrow whether
 * it is their turn. The main test takes a fresh world through creation, two frames, deactivation
 * and destruction for each hook, then reads the captured lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Which hook throws in this run; every other hook is quiet.
std::string g_throwIn;

void MaybeThrow(const char* hook) {
  if (g_throwIn == hook) throw std::runtime_error(std::string("boom in ") + hook);
}

class Faulty : public Component {
 public:
  void Awake() override { MaybeThrow("Awake"); }
  void OnEnable() override { MaybeThrow("OnEnable"); }
  // If Start is the faulty hook, it throws before the routine and the delayed call are set up; in
  // the other runs both are started from here.
  void Start() override {
    MaybeThrow("Start");
    StartCoroutine(Routine());
    Invoke([] { MaybeThrow("Invoke"); }, 0.0f);
  }
  void FixedUpdate() override { MaybeThrow("FixedUpdate"); }
  void Update() override { MaybeThrow("Update"); }
  void LateUpdate() override { MaybeThrow("LateUpdate"); }
  void OnGUI() override { MaybeThrow("OnGUI"); }
  void OnDisable() override { MaybeThrow("OnDisable"); }
  void OnDestroy() override { MaybeThrow("OnDestroy"); }
  Coroutine Routine() {
    // The throw comes after this wait, so it happens when the world resumes the routine and not
    // inside Start.
    co_await NextFrame();
    MaybeThrow("routine");
  }
};

}  // namespace

// Without a registration the component would report its type as "Component", and the expected
// traces could not name Faulty.
ENGINE_REGISTER_COMPONENT(Faulty, "Faulty", [](engine::TypeBuilder<Faulty>&) {});

namespace {

class FaultySystem : public WorldSystem {
 public:
  void OnTween(World&, float) override { MaybeThrow("tweens"); }
};

// Wherever the world calls game code, an escaping exception becomes one exception line whose message is the
// error's own and whose trace names the call and, while it lives, the component; the frame goes on.
TEST(GuardedCall, EveryCallIntoGameCodeLogsOneLineNamingWhereAndTheFrameGoesOn) {
  struct Case {
    const char* hook;
    const char* where;
  };
  const Case cases[] = {
      {"Awake", "Awake of Faulty on 'F'"},         {"OnEnable", "OnEnable of Faulty on 'F'"},
      {"Start", "Start of Faulty on 'F'"},         {"FixedUpdate", "FixedUpdate of Faulty on 'F'"},
      {"Update", "Update of Faulty on 'F'"},       {"LateUpdate", "LateUpdate of Faulty on 'F'"},
      {"OnGUI", "OnGUI of Faulty on 'F'"},         {"routine", "routine of Faulty on 'F'"},
      {"Invoke", "Invoke of Faulty on 'F'"},       {"OnDisable", "OnDisable of Faulty on 'F'"},
      {"OnDestroy", "OnDestroy of Faulty on 'F'"}, {"tweens", "tweens"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    Time::Reset();
    g_throwIn = c.hook;
    LogCapture log;
    {
      // The world ends with this block while log is still capturing, so lines from its teardown
      // are checked too.
      World world;
      world.AddSystem<FaultySystem>();
      GameObject* go = world.CreateGameObject("F");
      go->AddComponent<Faulty>();
      // Two steps are needed, since the routine started in the first one waits a frame before it
      // throws.
      world.Step(0.02f);
      world.Step(0.02f);
      go->SetActive(false);
      world.DestroyImmediate(go);
      EXPECT_EQ(Time::FrameCount(), 2);
    }
    std::vector<LogLine> lines;
    for (const LogLine& l : log.Lines())
      if (l.type == LogType::Exception) lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].message, std::string("boom in ") + c.hook);
    EXPECT_EQ(lines[0].stackTrace, c.where);
    // A hook such as Update fails in both steps and logs more than one line, so every line is
    // compared and not just the first.
    for (const LogLine& l : lines) EXPECT_EQ(l.stackTrace, c.where) << "one kind of line per faulty hook";
  }
  // Keeps the hooks quiet for whatever test runs next.
  g_throwIn.clear();
}

// A hook that destroys its own component and then throws is still logged, naming only the hook.
TEST(GuardedCall, AComponentGoneDuringTheCallIsNamedByItsHookOnly) {
  struct SelfDestroyer : Component {
    void Update() override {
      // The component is gone once this returns, so the throw below must not touch any member.
      world().DestroyImmediate(this);
      throw std::runtime_error("gone and failed");
    }
  };
  World world;
  world.CreateGameObject("S")->AddComponent<SelfDestroyer>();
  LogCapture log;
  world.Step(0.016f);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message, "gone and failed");
  EXPECT_EQ(log.Lines()[0].stackTrace, "Update");
}

}  // namespace
