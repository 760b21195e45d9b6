/*
 * Runs a game world: it owns the objects, takes components through their lifecycle, and handles
 * routines, delayed calls, scene loads and destruction. Step is the frame: systems, pending
 * starts, fixed steps, Update, routines and invokes follow in a set order, and queued destroys and
 * scene loads come at the end. Callbacks can create, disable or destroy objects while a list is
 * being walked. The walks therefore hold ids and resolve them again, leave holes in lists, or set
 * flags that a later pass clears up.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/routine_state.h"

namespace engine {
namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-5;

// The hook table: one row per per-frame hook, in Hook order. The world walks it; nothing else names a hook.
struct HookRow {
  Hook hook;
  const char* name;
  void (Component::*call)();
};
constexpr HookRow HOOKS[] = {
    {Hook::FixedUpdate, "FixedUpdate", &Component::FixedUpdate},
    {Hook::Update, "Update", &Component::Update},
    {Hook::LateUpdate, "LateUpdate", &Component::LateUpdate},
    {Hook::OnGUI, "OnGUI", &Component::OnGUI},
};
static_assert(std::size(HOOKS) == HOOK_COUNT, "one row per hook");
// Checked at compile time because RunHookList and m_hookSlot use the hook's number as an index; a
// swapped row would call the wrong method.
constexpr bool RowsInHookOrder() {
  for (int i = 0; i < HOOK_COUNT; ++i)
    if (static_cast<int>(HOOKS[i].hook) != i) return false;
  return true;
}
static_assert(RowsInHookOrder(), "rows are indexed by Hook");

// Rethrows what a finished routine left behind, inside a guarded call so it is logged like any other escape.
void ReportRoutineError(const std::exception_ptr& error, Component* owner) {
  if (!error) return;
  auto rethrow = [&] { std::rethrow_exception(error); };
  if (owner) GuardedCall("routine", *owner, rethrow);
  else GuardedCall("routine", rethrow);
}

}  // namespace

// Only the first world takes over by itself; a later one becomes current through MakeCurrent, or
// for as long as it steps or is torn down.
World::World() {
  if (!g_current) g_current = this;
}

World::~World() {
  Log::DeliverQueued();  // a worker's last lines when no frame follows
  World* previous = g_current;
  g_current = this;
  auto roots = m_roots;
  for (GameObject* root : roots) DestroyNow(*root);
  for (auto& r : m_routines)
    if (r->root) r->root.destroy();
  m_routines.clear();
  m_systems.clear();
  m_systemByType.clear();
  g_current = previous == this ? nullptr : previous;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  raw->m_worldIndex = m_objects.size();
  m_objects.push_back(std::move(go));
  m_roots.push_back(raw);
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void World::RootsChanged(GameObject& go, Transform* oldParent) {
  // Only a change between root and child touches the list; moving from one parent to another
  // leaves it alone. A new root goes to the end.
  bool isRoot = go.transform().parent() == nullptr;
  if (isRoot && oldParent) m_roots.push_back(&go);
  if (!isRoot && !oldParent) m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), &go), m_roots.end());
}

// ---- lifecycle ----

void World::BeginBatch() { ++m_batchDepth; }

// Components added inside a batch wake only when the outermost one ends, in the order they were
// added, so the first Awake can already see the whole group. One on an inactive object is skipped
// here and wakes when ObjectActivationChanged reaches it.
void World::EndBatch() {
  if (m_batchDepth == 0) return;
  if (--m_batchDepth > 0) return;
  auto pending = std::move(m_batchAwake);
  m_batchAwake.clear();
  for (ObjectId id : pending) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    if (c && !c->m_awoken && c->gameObject().activeInHierarchy()) AwakeAndEnable(*c);
  }
}

void World::ComponentAdded(Component& c) {
  if (m_batchDepth > 0) {
    m_batchAwake.push_back(c.Id());
    return;
  }
  if (c.gameObject().activeInHierarchy()) AwakeAndEnable(c);
}

// Awake runs once, and OnEnable only on a component that is enabled, active and not marked for
// destruction. Awake may destroy its own component or switch the object off, so the id is checked
// before c is touched again.
void World::AwakeAndEnable(Component& c) {
  ObjectId id = c.Id();
  if (!c.m_awoken) {
    c.m_awoken = true;
    GuardedCall("Awake", c, [&] { c.Awake(); });
    if (!Object::IsAlive(id)) return;
  }
  if (c.m_enabled && !c.m_onEnableCalled && c.gameObject().activeInHierarchy() && !c.IsPendingDestroy())
    EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  // Set before OnEnable runs, so a nested activation does not enable it twice, and a disable from
  // inside OnEnable is still matched by OnDisable.
  c.m_onEnableCalled = true;
  AddToHooks(c);
  if (!c.m_started && !c.m_startQueued) {
    c.m_startQueued = true;
    m_pendingStart.push_back(c.Id());
  }
  GuardedCall("OnEnable", c, [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
  if (!c.m_onEnableCalled) return;
  c.m_onEnableCalled = false;
  RemoveFromHooks(c);
  GuardedCall("OnDisable", c, [&] { c.OnDisable(); });
}

// The active flag or the parent must already be changed when this is called, as activeInHierarchy
// is asked again before each wake. Ids are taken beforehand, since a callback may add or destroy
// components and children.
void World::ObjectActivationChanged(GameObject& go, bool nowActive) {
  // Components of this object first, then its children in order (only those active by themselves follow).
  ObjectId goId = go.Id();
  std::vector<ObjectId> comps;
  for (auto& c : go.m_components) comps.push_back(c->Id());
  for (ObjectId id : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    if (!c || c == &go.transform()) continue;
    if (nowActive) {
      if (!c->m_awoken && m_batchDepth > 0) continue;  // the batch wakes it
      if (go.activeInHierarchy()) AwakeAndEnable(*c);
    } else {
      DisableComponent(*c);
      StopRoutines(*c);
    }
  }
  if (!Object::IsAlive(goId)) return;
  std::vector<ObjectId> children;
  for (Transform* t : go.transform().children()) children.push_back(t->gameObject().Id());
  for (ObjectId id : children) {
    auto* child = static_cast<GameObject*>(Object::Resolve(id));
    if (child && child->m_activeSelf && child->activeInHierarchy() == nowActive) ObjectActivationChanged(*child, nowActive);
  }
}

// Closes the holes while keeping call order, then renumbers the slots, because RemoveFromHooks
// finds a component by its slot. Must not run during a walk, whose index would then point at other
// components. With [A, null, C], C moves from slot 2 to slot 1.
void World::Compact(int hook) {
  HookList& list = m_hooks[hook];
  auto& v = list.items;
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r)
    if (v[r]) v[w++] = v[r];
  v.resize(w);
  list.holes = 0;
  list.needsCompact = false;
  for (size_t k = 0; k < v.size(); ++k) v[k]->m_hookSlot[hook] = static_cast<int>(k);
}

void World::AddToHooks(Component& c) {
  for (int i = 0; i < HOOK_COUNT; ++i) {
    if (c.IsUnused(i) || c.m_hookSlot[i] >= 0) continue;
    c.m_hookSlot[i] = static_cast<int>(m_hooks[i].items.size());
    m_hooks[i].items.push_back(&c);
  }
}

void World::RemoveFromHooks(Component& c) {
  for (int i = 0; i < HOOK_COUNT; ++i) {
    int s = c.m_hookSlot[i];
    if (s < 0) continue;
    HookList& list = m_hooks[i];
    // A hole instead of an erase keeps a running walk's index and the other components' slots
    // valid.
    list.items[s] = nullptr;
    ++list.holes;
    list.needsCompact = true;
    c.m_hookSlot[i] = -1;
    // The next walk compacts (walks skip holes). Compacting at every removal made tearing down n objects
    // cost n times the list; a list no walk visits is compacted once half of it is holes.
    if (!list.walking && list.holes * 2 > list.items.size()) Compact(i);
  }
}

void World::RunHookList(Hook hook) {
  const int index = static_cast<int>(hook);
  const HookRow& row = HOOKS[index];
  HookList& list = m_hooks[index];
  // If a hook starts another walk of the same list, only the outermost one clears the flag and
  // compacts.
  bool outer = !list.walking;
  list.walking = true;
  // Fixed at the start: a component added by a hook in this walk gets its first call in the next
  // one.
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c) continue;
    // The hook may destroy c. Its slot is nulled then, which is why the slot is compared below
    // before c is used again.
    GuardedCall(row.name, *c, [&] { (c->*row.call)(); });
    // The base version of a hook marks it unused: drop the component from this list for good.
    if (list.items[i] == c && c->IsUnused(index)) {
      list.items[i] = nullptr;
      ++list.holes;
      list.needsCompact = true;
      c->m_hookSlot[index] = -1;
    }
  }
  if (!outer) return;
  list.walking = false;
  if (list.needsCompact) Compact(index);
}

// Repeats until the queue is empty, so a component enabled by some Start is started in the same
// call. One that is inactive when its turn comes loses its place, and EnableComponent queues it
// again.
void World::RunPendingStarts() {
  while (!m_pendingStart.empty()) {
    std::vector<ObjectId> batch = std::move(m_pendingStart);
    m_pendingStart.clear();
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(Object::Resolve(id));
      if (!c) continue;  // destroyed before its first frame
      c->m_startQueued = false;
      if (c->m_started || !c->IsActiveAndEnabled()) continue;
      c->m_started = true;
      GuardedCall("Start", *c, [&] { c->Start(); });
    }
  }
}

// ---- destruction ----

void World::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  // The object is not marked while the delay runs, so an earlier Destroy still works;
  // FlushDestroys then finds nothing under the id and drops the entry.
  if (delaySeconds > 0.0f) {
    m_timedDestroy.push_back({object->Id(), Time::GameTimeD() + delaySeconds});
    return;
  }
  if (object->m_pendingDestroy) return;
  object->m_pendingDestroy = true;
  m_pendingDestroy.push_back(object->Id());
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

void World::DestroyNow(GameObject& go) {
  ObjectId id = go.Id();
  go.m_pendingDestroy = true;
  // Disable the whole subtree first, then destroy children before the parent's own components.
  if (go.activeInHierarchy()) {
    go.m_activeSelf = false;
    ObjectActivationChanged(go, false);
    if (!Object::IsAlive(id)) return;
  }
  std::vector<ObjectId> children;
  for (Transform* t : go.transform().children()) children.push_back(t->gameObject().Id());
  for (ObjectId cid : children)
    if (auto* child = static_cast<GameObject*>(Object::Resolve(cid))) DestroyNow(*child);
  if (!Object::IsAlive(id)) return;
  for (size_t i = go.m_components.size(); i-- > 1;) {
    Component& c = *go.m_components[i];
    StopRoutines(c);
    CancelInvokes(c);
    if (c.m_awoken) GuardedCall("OnDestroy", c, [&] { c.OnDestroy(); });
    if (!Object::IsAlive(id)) return;
  }
  for (size_t i = go.m_components.size(); i-- > 0;) {
    for (auto& s : m_systems) s->OnComponentDestroyed(*this, *go.m_components[i]);
    RemoveFromHooks(*go.m_components[i]);
  }
  // Unlink from the hierarchy.
  Transform& t = go.transform();
  if (t.m_parent) {
    auto& v = t.m_parent->m_children;
    v.erase(std::remove(v.begin(), v.end(), &t), v.end());
  } else {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), &go), m_roots.end());
  }
  for (Transform* c : t.m_children) c->m_parent = nullptr;  // already destroyed above; defensive
  size_t index = go.m_worldIndex;
  // Swap and pop: with 5 objects, removing index 2 moves the one at 4 into 2 and corrects its
  // m_worldIndex. The object is held in owned so that its destructor runs with m_objects already
  // in order.
  std::unique_ptr<GameObject> owned = std::move(m_objects[index]);
  if (index + 1 != m_objects.size()) {
    m_objects[index] = std::move(m_objects.back());
    m_objects[index]->m_worldIndex = index;
  }
  m_objects.pop_back();
  owned.reset();
}

void World::DestroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  if (&c == &go.transform()) {
    Log::Error("Destroying the Transform of '" + go.name() + "' is not allowed; destroy the GameObject instead.");
    return;
  }
  ObjectId id = c.Id();
  c.m_pendingDestroy = true;
  DisableComponent(c);
  StopRoutines(c);
  CancelInvokes(c);
  if (c.m_awoken && Object::IsAlive(id)) GuardedCall("OnDestroy", c, [&] { c.OnDestroy(); });
  if (!Object::IsAlive(id)) return;
  for (auto& s : m_systems) s->OnComponentDestroyed(*this, c);
  RemoveFromHooks(c);
  auto& v = go.m_components;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; }), v.end());
}

void World::FlushDestroys() {
  double now = Time::GameTimeD();
  for (size_t i = 0; i < m_timedDestroy.size();) {
    // Due entries go through Destroy and so join the loop below in the same flush. An entry due at
    // 2.0 counts as reached when the clock shows 1.999995.
    if (m_timedDestroy[i].due <= now + kTimeEpsilon) {
      if (Object* o = Object::Resolve(m_timedDestroy[i].target)) Destroy(o);
      m_timedDestroy.erase(m_timedDestroy.begin() + i);
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destroys; keep going until none are left.
  while (!m_pendingDestroy.empty()) {
    auto batch = std::move(m_pendingDestroy);
    m_pendingDestroy.clear();
    for (ObjectId id : batch)
      if (Object* o = Object::Resolve(id)) DestroyImmediate(o);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) object->transform().SetParent(nullptr, true);
  // Comes after SetParent, which would otherwise write back the old root's scene number. Scene 0
  // marks the roots that DoLoadScene passes over.
  object->m_scene = 0;
}

bool World::IsKeptAcrossLoads(const GameObject& object) const {
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().m_scene == 0;
}

// ---- scenes ----

bool World::LoadScene(const std::string& name) {
  if (!m_sceneProvider || !m_sceneProvider->HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not among the game's scenes.");
    return false;
  }
  // Inside a frame the switch waits for the end of Step, as hooks and routines are still being
  // walked; a second request replaces the first. True means accepted, not loaded.
  if (m_inFrame) {
    m_pendingScene = name;
    m_hasPendingScene = true;
  } else {
    DoLoadScene(name);
  }
  return true;
}

void World::DoLoadScene(const std::string& name) {
  auto roots = m_roots;
  for (GameObject* root : roots) {
    ObjectId id = root->Id();
    if (Object::IsAlive(id) && root->m_scene != 0) DestroyNow(*root);
  }
  m_activeScene = name;
  GuardedCall("loading scene '" + name + "'", [&] { m_sceneProvider->LoadInto(*this, name); });
}

// ---- routines ----

CoroutineHandle World::StartRoutine(Component& owner, Coroutine routine) {
  if (!routine) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
    return {};
  }
  auto st = std::make_unique<RoutineState>();
  st->id = m_nextRoutineId++;
  st->owner = owner.Id();
  st->root = routine.Release();
  st->root.promise().state = st.get();
  st->current = st->root;
  RoutineState* raw = st.get();
  m_routines.push_back(std::move(st));
  ++owner.m_routineCount;
  CoroutineHandle handle{raw->id};
  // The first stretch, up to the first wait, runs right here before the handle is returned. The
  // running flag keeps ResumeRoutines and SweepRoutines off the frame while it executes.
  raw->running = true;
  raw->current.resume();
  raw->running = false;
  if (raw->done) {
    ReportRoutineError(raw->root.promise().error, &owner);
    if (auto* o = static_cast<Component*>(Object::Resolve(raw->owner))) --o->m_routineCount;
    raw->stopped = true;
  }
  return handle;
}

// Only marks the routine, since it may be stopping itself; SweepRoutines frees the frame once it
// no longer runs.
void World::StopRoutine(CoroutineHandle handle) {
  for (auto& r : m_routines)
    if (r->id == handle.id && !r->stopped && !r->done) {
      r->stopped = true;
      if (auto* o = static_cast<Component*>(Object::Resolve(r->owner))) --o->m_routineCount;
    }
}

void World::StopRoutines(Component& owner) {
  if (owner.m_routineCount <= 0) return;
  ObjectId id = owner.Id();
  for (auto& r : m_routines)
    if (r->owner == id && !r->stopped && !r->done) r->stopped = true;
  owner.m_routineCount = 0;
}

size_t World::runningRoutineCount() const {
  return std::count_if(m_routines.begin(), m_routines.end(), [](auto& r) { return !r->stopped && !r->done; });
}

// Called twice a frame: after Update for the other waits, and near the end for EndOfFrame only.
// Routines started during the walk lie past n; they have run their first stretch and wait for a
// later walk.
void World::ResumeRoutines(bool endOfFrame) {
  ++m_routineWalkDepth;
  int64_t frame = Time::FrameCount();
  double now = Time::GameTimeD();
  size_t n = m_routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* st = m_routines[i].get();
    if (st->stopped || st->done || st->running) continue;
    bool ready = false;
    switch (st->wait) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      // The frame test bars a second resume in the frame that suspended the routine: a wait begun
      // in frame 7 ends in frame 8 at the earliest.
      case WaitKind::NextFrame: ready = !endOfFrame && frame > st->suspendFrame; break;
      case WaitKind::GameTime: ready = !endOfFrame && frame > st->suspendFrame && now + kTimeEpsilon >= st->until; break;
      case WaitKind::RealTime:
        ready = !endOfFrame && frame > st->suspendFrame && Time::RealTimeSinceStartup() + kTimeEpsilon >= st->until;
        break;
      case WaitKind::Until:
        if (!endOfFrame && !GuardedCall("routine wait condition", [&] { ready = st->predicate && st->predicate(); }))
          st->stopped = true;
        break;
      case WaitKind::None: break;
    }
    if (!ready || st->stopped) continue;
    // Cleared before resuming, so that only a new wait set by the routine can make it ready again.
    st->wait = WaitKind::None;
    st->running = true;
    st->current.resume();
    st = m_routines[i].get();
    st->running = false;
    if (st->done) {
      Component* owner = static_cast<Component*>(Object::Resolve(st->owner));
      ReportRoutineError(st->root.promise().error, owner);
      if (owner && !st->stopped) --owner->m_routineCount;
      st->stopped = true;
    }
  }
  --m_routineWalkDepth;
  SweepRoutines();
}

// Frees finished and stopped routines and closes the gaps in order. It holds off until the
// outermost walk, which indexes m_routines, is over, and leaves running routines alone because
// destroying a coroutine that isn't suspended is undefined.
void World::SweepRoutines() {
  if (m_routineWalkDepth > 0) return;
  auto& v = m_routines;
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if ((v[r]->stopped || v[r]->done) && !v[r]->running) {
      if (v[r]->root) v[r]->root.destroy();
      v[r].reset();
    } else {
      if (w != r) v[w] = std::move(v[r]);
      ++w;
    }
  }
  v.resize(w);
}

void World::AddInvoke(Component& owner, std::function<void()> fn, float delay, float repeat) {
  m_invokes.push_back({owner.Id(), std::move(fn), Time::GameTimeD() + std::max(0.0f, delay), repeat});
}

void World::CancelInvokes(Component& owner) {
  for (auto& inv : m_invokes)
    if (inv.owner == owner.Id()) inv.cancelled = true;
}

bool World::HasInvokes(const Component& owner) const {
  return std::any_of(m_invokes.begin(), m_invokes.end(),
                     [&](const Invocation& i) { return !i.cancelled && i.owner == owner.Id(); });
}

void World::RunInvokes() {
  double now = Time::GameTimeD();
  size_t n = m_invokes.size();
  for (size_t i = 0; i < n; ++i) {
    if (m_invokes[i].cancelled) continue;
    if (!Object::IsAlive(m_invokes[i].owner)) {
      m_invokes[i].cancelled = true;
      continue;
    }
    if (now + kTimeEpsilon < m_invokes[i].due) continue;
    // Copied, because the callback may add an invoke and so reallocate m_invokes under the
    // function being run.
    std::function<void()> fn = m_invokes[i].fn;
    // Moves on from the old due time, not from now, so the rhythm does not drift. It runs at most
    // once a frame: due at 1.0 with repeat 0.1 and now 1.25, it runs once, is due at 1.1 and
    // catches up in the next frames. A one-shot is cancelled before its call, so HasInvokes no
    // longer counts it.
    if (m_invokes[i].repeat > 0.0f) m_invokes[i].due += m_invokes[i].repeat;
    else m_invokes[i].cancelled = true;
    if (auto* owner = static_cast<Component*>(Object::Resolve(m_invokes[i].owner))) GuardedCall("Invoke", *owner, fn);
  }
  m_invokes.erase(std::remove_if(m_invokes.begin(), m_invokes.end(), [](auto& i) { return i.cancelled; }),
                  m_invokes.end());
}

// ---- systems and queries ----

void World::AddSystem(std::shared_ptr<WorldSystem> system) {
  WorldSystem* raw = system.get();
  m_systemByType[std::type_index(typeid(*raw))] = raw;
  if (m_walkingSystems) {
    m_systemsToAdd.push_back(std::move(system));  // joins after the phase being walked
    return;
  }
  InsertSystem(std::move(system));
}

void World::InsertSystem(std::shared_ptr<WorldSystem> system) {
  // After every system of the same or an earlier place.
  const SystemPlace place = system->Place();
  // This search needs m_systems to stay sorted by place: adding b to a, b, b, c puts it after the
  // second b.
  auto at = std::upper_bound(m_systems.begin(), m_systems.end(), place,
                             [](SystemPlace p, const auto& s) { return p < s->Place(); });
  m_systems.insert(at, std::move(system));
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    // Roots may share a name, so the search goes on to the next one if the path fails or ends at
    // an inactive object.
    for (GameObject* root : m_roots) {
      if (root->name() != rootName) continue;
      Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& go) -> GameObject* {
    if (!go.activeSelf()) return nullptr;
    if (go.name() == nameOrPath) return &go;
    for (Transform* c : go.transform().children())
      if (GameObject* hit = walk(c->gameObject())) return hit;
    return nullptr;
  };
  for (GameObject* root : m_roots)
    if (GameObject* hit = walk(*root)) return hit;
  return nullptr;
}

// ---- the frame ----

void World::Step(float deltaTime) {
  World* previous = g_current;
  g_current = this;
  m_inFrame = true;

  Log::DeliverQueued();
  Time::s_unscaledDelta = deltaTime;
  // A long frame is cut before scaling: 0.5 s at scale 2 gives 0.333 * 2 = 0.667, while
  // s_unscaledDelta keeps 0.5.
  Time::s_delta = std::min(deltaTime, Time::s_maxDelta) * Time::s_timeScale;
  Time::s_time += Time::s_delta;
  ++Time::s_frameCount;

  // A system added during a phase joins after it, in its place; nothing is copied per frame.
  auto forSystems = [&](const char* what, auto&& call) {
    m_walkingSystems = true;
    for (const std::shared_ptr<WorldSystem>& s : m_systems) GuardedCall(what, [&] { call(*s); });
    m_walkingSystems = false;
    for (auto& added : m_systemsToAdd) InsertSystem(std::move(added));
    m_systemsToAdd.clear();
  };

  forSystems("input", [&](WorldSystem& s) { s.OnInput(*this); });
  RunPendingStarts();

  m_fixedAccumulator += Time::s_delta;
  float step = Time::s_fixedDelta;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; a frame shorter
  // than the step may run none. The 1e-9 keeps rounding from delaying a step that is due. The step
  // length is read once, so this loop keeps it even if a hook sets a new one.
  while (m_fixedAccumulator + 1e-9 >= step) {
    m_fixedAccumulator -= step;
    Time::s_fixedTime += step;
    Time::s_inFixed = true;
    RunHookList(Hook::FixedUpdate);
    forSystems("physics step", [&](WorldSystem& s) { s.OnFixedStep(*this, step); });
    Time::s_inFixed = false;
  }

  // Runs again for components created in the fixed steps, so that Start comes before their first
  // Update.
  RunPendingStarts();
  RunHookList(Hook::Update);
  ResumeRoutines(false);
  RunInvokes();
  forSystems("animation", [&](WorldSystem& s) { s.OnAnimate(*this, Time::s_delta); });
  forSystems("tweens", [&](WorldSystem& s) { s.OnTween(*this, Time::s_delta); });
  RunHookList(Hook::LateUpdate);
  forSystems("rendering", [&](WorldSystem& s) { s.OnRender(*this); });
  RunHookList(Hook::OnGUI);
  forSystems("GUI", [&](WorldSystem& s) { s.OnGUI(*this); });
  ResumeRoutines(true);
  FlushDestroys();
  // The switch comes last, when no walk of this frame is left to meet destroyed objects.
  if (m_hasPendingScene) {
    m_hasPendingScene = false;
    DoLoadScene(m_pendingScene);
  }
  m_inFrame = false;
  g_current = previous ? previous : this;
}

}  // namespace engine
