#pragma once
// The world: every live GameObject, the per-hook component lists, the routine scheduler and the frame loop.
//
// One frame (Step), in this order:
//   0. log              lines other threads logged since the last frame reach subscribers and sinks
//   1. clock            Time advances by the frame time times the time scale
//   2. input            systems' OnInput (pointer and key state for this frame)
//   3. Start            pending Start of components enabled since the last frame
//   4. fixed steps      as many 0.02 s steps as the scaled time calls for: FixedUpdate, then systems'
//                       OnFixedStep (physics when its automatic simulation is on, triggers, contacts)
//   5. Update           (Start first for anything enabled during the fixed steps)
//   6. routines         resumption of routines waiting for a frame, for time or on a predicate; due Invokes
//   7. animation        systems' OnAnimate (animators and their events)
//   8. tweens           systems' OnTween
//   9. LateUpdate
//  10. rendering        systems' OnRender
//  11. OnGUI            components' OnGUI, then systems' OnGUI
//  12. end of frame     routines waiting for the end of the frame
//  13. destruction      deferred and due timed destroys, then a pending scene load
// Lists being walked are guarded: changes made during a walk take effect after it.
// An exception escaping a hook, routine or system is logged as an exception line and the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineState;

// Where a system runs among the others, in every phase of the frame. The world keeps its systems sorted by
// place (systems of one place in the order they were added), so the order never depends on who registered
// first: the UI reads the input of the same frame, physics events come before the animation that reacts.
enum class SystemPlace : int {
  Input = 100,      // pointer and keys of this frame
  Ui = 200,         // reads this frame's input
  Physics = 300,
  Animation = 400,
  Tweens = 500,
  Audio = 600,
  Rendering = 700,
  Tools = 800,      // log window, UI dumps: see everything the frame did
  Game = 900,       // default for systems that do not say
};

// A module hooked into fixed points of the frame (physics, animation, tweens, rendering, GUI, input).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual SystemPlace Place() const { return SystemPlace::Game; }
  virtual void OnInput(World&) {}
  virtual void OnFixedStep(World&, float /*step*/) {}
  virtual void OnAnimate(World&, float /*deltaTime*/) {}
  virtual void OnTween(World&, float /*deltaTime*/) {}
  virtual void OnRender(World&) {}
  virtual void OnGUI(World&) {}
  // Called just before a component's object memory goes away (after OnDestroy).
  virtual void OnComponentDestroyed(World&, Component&) {}
};

// Loads scenes by name (the content module provides the real one).
class SceneProvider {
 public:
  virtual ~SceneProvider() = default;
  virtual bool HasScene(const std::string& name) const = 0;
  virtual void LoadInto(World& world, const std::string& name) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running or that was made last; engine statics such as FindObjectOfType use it.
  static World* Current();
  void MakeCurrent();

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  // Deferred to the end of the frame (or after delaySeconds of game time). Destroying a GameObject takes its
  // children and components; destroying a component removes it from its object.
  void Destroy(Object* object, float delaySeconds = 0.0f);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject* object);  // moves it to the root first
  bool IsKeptAcrossLoads(const GameObject& object) const;

  // Scene load by name: takes effect at the end of the current frame (or at once outside a frame).
  void SetSceneProvider(std::shared_ptr<SceneProvider> provider) { m_sceneProvider = std::move(provider); }
  SceneProvider* sceneProvider() const { return m_sceneProvider.get(); }
  bool LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return m_activeScene; }

  // Instantiation batch: Awake/OnEnable of components added while a batch is open run when the outermost
  // batch closes, in hierarchy order, so field values set after AddComponent are in place for Awake.
  void BeginBatch();
  void EndBatch();

  // Queries, in hierarchy order (roots in creation order, children in sibling order).
  const std::vector<GameObject*>& roots() const { return m_roots; }
  GameObject* Find(std::string_view nameOrPath) const;  // active objects only; "A/B" walks from a root
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const { return m_objects.size(); }

  // Systems.
  template <class T> T* GetSystem() const;
  template <class T, class... A> T* AddSystem(A&&... args);
  void AddSystem(std::shared_ptr<WorldSystem> system);
  const std::vector<std::shared_ptr<WorldSystem>>& systems() const { return m_systems; }  // in running order

  // One frame of `deltaTime` unscaled seconds.
  void Step(float deltaTime);
  bool InFrame() const { return m_inFrame; }

  // Routine scheduler (components use these through their own methods).
  CoroutineHandle StartRoutine(Component& owner, Coroutine routine);
  void StopRoutine(CoroutineHandle handle);
  void StopRoutines(Component& owner);
  void AddInvoke(Component& owner, std::function<void()> fn, float delay, float repeat);
  void CancelInvokes(Component& owner);
  bool HasInvokes(const Component& owner) const;
  size_t runningRoutineCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct HookList {
    std::vector<Component*> items;  // nullptr where a component left (its slot stays valid until compacted)
    size_t holes = 0;
    bool walking = false;
    bool needsCompact = false;
  };
  struct Invocation {
    ObjectId owner;
    std::function<void()> fn;
    double due;
    float repeat;  // < 0: once
    bool cancelled = false;
  };
  struct TimedDestroy {
    ObjectId target;
    double due;
  };

  // Lifecycle plumbing.
  void ComponentAdded(Component& c);
  void ObjectActivationChanged(GameObject& go, bool nowActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AwakeAndEnable(Component& c);
  void AddToHooks(Component& c);
  void RemoveFromHooks(Component& c);
  void RunHookList(Hook hook);
  void Compact(int hook);
  void RunPendingStarts();
  void RootsChanged(GameObject& go, Transform* oldParent);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroys();
  void DoLoadScene(const std::string& name);
  void InsertSystem(std::shared_ptr<WorldSystem> system);
  void ResumeRoutines(bool endOfFrame);
  void RunInvokes();
  void SweepRoutines();

  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<GameObject*> m_roots;
  HookList m_hooks[HOOK_COUNT];  // indexed by Hook
  std::vector<ObjectId> m_pendingStart;  // ids: a component may be destroyed before its Start runs
  std::vector<ObjectId> m_pendingDestroy;
  std::vector<TimedDestroy> m_timedDestroy;
  std::vector<std::shared_ptr<WorldSystem>> m_systems;  // sorted by place
  std::vector<std::shared_ptr<WorldSystem>> m_systemsToAdd;
  bool m_walkingSystems = false;
  std::unordered_map<std::type_index, WorldSystem*> m_systemByType;
  std::shared_ptr<SceneProvider> m_sceneProvider;
  std::string m_activeScene;
  std::string m_pendingScene;
  bool m_hasPendingScene = false;
  bool m_inFrame = false;
  int m_batchDepth = 0;
  std::vector<ObjectId> m_batchAwake;
  double m_fixedAccumulator = 0;
  std::vector<std::unique_ptr<RoutineState>> m_routines;
  std::vector<Invocation> m_invokes;
  uint64_t m_nextRoutineId = 1;
  int m_routineWalkDepth = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (GameObject* root : m_roots)
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : m_roots) {
    auto part = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

template <class T>
T* World::GetSystem() const {
  auto it = m_systemByType.find(std::type_index(typeid(T)));
  return it == m_systemByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T, class... A>
T* World::AddSystem(A&&... args) {
  auto s = std::make_shared<T>(std::forward<A>(args)...);
  T* raw = s.get();
  AddSystem(std::move(s));
  return raw;
}

}  // namespace engine
