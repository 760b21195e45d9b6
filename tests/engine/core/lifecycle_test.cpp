/*
 * Checks when components wake, start, update, stop and die, and what lookups and scene loads see
 * in between. Recorder appends its tag and hook name to g_calls, and most tests compare that list
 * after switching objects, destroying them or stepping the world. The fixture gives each test a
 * fresh world and an empty list. Awake and OnEnable run as soon as an active object gets a
 * component, unless a batch is open, whereas Start waits for a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string tag = "r";
  int updates = 0;
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override {
    ++updates;
    g_calls.push_back(tag + ".Update");
  }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom in update"); }
};

class Plain : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time and g_calls outlive a single test, and the previous world may have logged calls while
    // it was torn down.
    Time::Reset();
    g_calls.clear();
  }
  World world;
  Recorder* Add(GameObject* go, const std::string& tag) {
    // The batch holds Awake back until the tag is set. Without it the first entries would read
    // "r.Awake" and "r.OnEnable".
    world.BeginBatch();
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    world.EndBatch();
    return r;
  }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  auto* go = world.CreateGameObject("A");
  Add(go, "a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Step(1 / 60.f);
  world.Step(1 / 60.f);
  // Start shows up once, directly before the first Update, and the second step adds only an
  // Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivation) {
  auto* go = world.CreateGameObject("A");
  go->SetActive(false);
  Add(go, "a");
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationEnablesThem) {
  auto* parent = world.CreateGameObject("P");
  auto* child = world.CreateGameObject("C", &parent->transform());
  Add(parent, "p");
  Add(child, "c");
  world.Step(0.016f);
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  // Switching off the parent leaves the child's own flag on. Only the state derived from the
  // hierarchy changes, which is why the child comes back with its parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  world.Step(0.016f);
  EXPECT_EQ(g_calls.size(), 2u) << "no updates while inactive";
  g_calls.clear();
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ChildInactiveBySelfStaysDisabledWhenParentReactivates) {
  auto* parent = world.CreateGameObject("P");
  auto* child = world.CreateGameObject("C", &parent->transform());
  Add(child, "c");
  child->SetActive(false);
  parent->SetActive(false);
  // Clears the calls made so far, so the empty list below means that reactivating the parent did
  // not enable the child.
  g_calls.clear();
  parent->SetActive(true);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DisableAndEnableComponent) {
  auto* go = world.CreateGameObject("A");
  auto* r = Add(go, "a");
  world.Step(0.016f);
  r->SetEnabled(false);
  world.Step(0.016f);
  r->SetEnabled(true);
  world.Step(0.016f);
  // The step taken while disabled adds nothing, and enabling again brings OnEnable but no second
  // Awake or Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                               "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefGoesNull) {
  auto* go = world.CreateGameObject("A");
  auto* child = world.CreateGameObject("B", &go->transform());
  auto* r = Add(go, "a");
  Ref<Recorder> ref(r);
  Ref<GameObject> childRef(child);
  world.Step(0.016f);
  // Requested between two steps, so the object lives until the end of the next one. Its child goes
  // with it, and OnDisable comes before OnDestroy.
  world.Destroy(go);
  EXPECT_TRUE(ref) << "still alive until the end of the frame";
  EXPECT_TRUE(go->IsPendingDestroy());
  world.Step(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_EQ(g_calls[g_calls.size() - 2], "a.OnDisable");
  EXPECT_EQ(world.roots().size(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
  auto* go = world.CreateGameObject("A");
  Ref<GameObject> ref(go);
  world.Destroy(go, 0.5f);
  // 29 steps are about 0.483 s, still short of 0.5 s. The two further steps reach about 0.517 s,
  // so rounding near step 30 does not matter.
  for (int i = 0; i < 29; ++i) world.Step(1 / 60.f);
  EXPECT_TRUE(ref);
  world.Step(1 / 60.f);
  world.Step(1 / 60.f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, HandleOfReusedSlotStaysNull) {
  auto* a = world.CreateGameObject("A");
  Ref<GameObject> old(a);
  world.DestroyImmediate(a);
  // The new object may take over the freed slot, and the old handle must not start pointing at it.
  auto* b = world.CreateGameObject("B");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, ExceptionInOneUpdateIsLoggedAndTheNextComponentStillUpdates) {
  auto* go = world.CreateGameObject("A");
  // The thrower is added first, so the recorder's update comes after the exception.
  go->AddComponent<Thrower>();
  auto* r = Add(go, "after");
  LogCapture log;
  world.Step(0.016f);
  EXPECT_EQ(r->updates, 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Exception);
  EXPECT_EQ(log.Lines()[0].message, "boom in update");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateIsNotWalkedThatFrame) {
  struct Spawner : Component {
    GameObject* target = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // The component wakes when the batch closes, within the running Update, but has its first
      // Start and Update only in the next step. The done flag stops a second one from being added
      // then.
      world().BeginBatch();
      target->AddComponent<Recorder>()->tag = "late";
      world().EndBatch();
    }
  };
  auto* go = world.CreateGameObject("A");
  go->AddComponent<Spawner>()->target = go;
  world.Step(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  world.Step(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, BatchDefersAwakeUntilFieldsAreSet) {
  struct Reader : Component {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  auto* go = world.CreateGameObject("A");
  world.BeginBatch();
  auto* r = go->AddComponent<Reader>();
  r->value = 7;
  // -1 means that Awake has not run yet; it must read 7, not the default 0.
  EXPECT_EQ(r->seenInAwake, -1);
  world.EndBatch();
  EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, FindByTypeAndNameInHierarchyOrder) {
  auto* a = world.CreateGameObject("A");
  auto* b = world.CreateGameObject("B", &a->transform());
  auto* c = world.CreateGameObject("C");
  auto* rb = Add(b, "b");
  auto* rc = Add(c, "c");
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), rb);
  // Children come before the next root, so B under A is found before C.
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rb, rc}));
  EXPECT_EQ(world.Find("B"), b);
  EXPECT_EQ(world.Find("A/B"), b);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rb);
  // The search upwards begins at the object itself, so b finds its own component.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
  // Inactive objects drop out of the searches by type and by name; passing true brings them back
  // for the type search.
  b->SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), rc);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), rb);
  EXPECT_EQ(world.Find("B"), nullptr);
  EXPECT_EQ(c->GetComponent<Plain>(), nullptr);
}

class SceneFromCode : public SceneProvider {
 public:
  bool HasScene(const std::string& name) const override { return name == "One" || name == "Two"; }
  void LoadInto(World& w, const std::string& name) override { w.CreateGameObject("root of " + name); }
};

TEST_F(LifecycleTest, SceneLoadKeepsObjectsMarkedToSurvive) {
  world.SetSceneProvider(std::make_shared<SceneFromCode>());
  ASSERT_TRUE(world.LoadScene("One"));
  auto* kept = world.CreateGameObject("Manager");
  world.DontDestroyOnLoad(kept);
  Ref<GameObject> sceneRoot(world.Find("root of One"));
  ASSERT_TRUE(sceneRoot);
  // Called outside a step, the load takes effect at once, so the results can be checked on the
  // next lines.
  world.LoadScene("Two");
  EXPECT_FALSE(sceneRoot);
  EXPECT_NE(world.Find("Manager"), nullptr);
  EXPECT_NE(world.Find("root of Two"), nullptr);
  EXPECT_EQ(world.activeSceneName(), "Two");
  LogCapture log;
  // A scene the provider does not know is refused and logged, and the current scene stays active.
  EXPECT_FALSE(world.LoadScene("Nope"));
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_EQ(world.activeSceneName(), "Two");
}

}  // namespace

namespace {

// Objects made in Update wait for their Start until the next frame; the ones destroyed before then must be
// dropped from that wait, whether destroyed later in the same frame (deferred), at once, or with their
// component alone. A survivor made beside them still starts.
TEST_F(LifecycleTest, ComponentsDestroyedBeforeTheirFirstStartAreDroppedFromTheStartList) {
  enum class Kill { DeferredObject, ImmediateObject, DeferredComponent };
  for (Kill kill : {Kill::DeferredObject, Kill::ImmediateObject, Kill::DeferredComponent}) {
    SCOPED_TRACE(static_cast<int>(kill));
    g_calls.clear();
    // The tag is set after Awake and OnEnable have run, so those two are logged as "r"; the checks
    // below count only later calls.
    struct Spawner : Component {
      Kill kill = Kill::DeferredObject;
      bool done = false;
      void Update() override {
        if (done) return;
        done = true;
        World& w = world();
        auto* doomed = w.CreateGameObject("Doomed")->AddComponent<Recorder>();
        doomed->tag = "doomed";
        auto* survivor = w.CreateGameObject("Survivor")->AddComponent<Recorder>();
        survivor->tag = "survivor";
        if (kill == Kill::DeferredObject) w.Destroy(&doomed->gameObject());
        if (kill == Kill::ImmediateObject) w.DestroyImmediate(&doomed->gameObject());
        if (kill == Kill::DeferredComponent) w.Destroy(doomed);
      }
    };
    // A separate world for each way of destroying. The first step creates and destroys, the second
    // would start whatever is still waiting. The counts are taken before this world is torn down,
    // so the single OnDestroy comes from the steps.
    World w;
    w.CreateGameObject("Spawner")->AddComponent<Spawner>()->kill = kill;
    w.Step(0.016f);
    w.Step(0.016f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "doomed.Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "survivor.Start"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "doomed.OnDestroy"), 1);
  }
}

}  // namespace
