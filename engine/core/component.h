#pragma once
// Base of everything placed on a GameObject. Hooks keep their usual engine meaning; see world.h for the
// order within a frame. A hook left as the base version costs nothing per frame: the world drops the
// component from that hook's list the first time the base version runs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// The per-frame hooks the world keeps lists for. Adding one: a value here, its virtual below (whose base
// version calls MarkUnused), a row in the world's hook table (world.cpp) and its place in World::Step.
enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI, Count };
inline constexpr int HOOK_COUNT = static_cast<int>(Hook::Count);

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Routines and delayed calls owned by this component.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  void Invoke(std::function<void()> fn, float delaySeconds);
  void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  bool IsInvoking() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { MarkUnused(Hook::FixedUpdate); }
  virtual void Update() { MarkUnused(Hook::Update); }
  virtual void LateUpdate() { MarkUnused(Hook::LateUpdate); }
  virtual void OnGUI() { MarkUnused(Hook::OnGUI); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Type name used by content, logs and find-by-name: the name the type is registered under in content
  // (engine/content/type_registry.h), the one source of it; "Component" for a type never registered.
  const char* TypeName() const;
  // The content registry names each component type here once, at registration.
  static void NameType(std::type_index type, std::string name);

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  void MarkUnused(Hook h) { m_unusedHooks |= 1u << static_cast<int>(h); }
  bool IsUnused(int hook) const { return (m_unusedHooks >> hook) & 1u; }

  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not
  bool m_startQueued = false;
  uint32_t m_unusedHooks = 0;
  // Position in each of the world's hook lists, -1 when absent. Filled rather than listed, so a hook added to
  // the enum starts absent too instead of claiming slot 0 of its list.
  std::array<int, HOOK_COUNT> m_hookSlot = MakeAbsentSlots();
  static constexpr std::array<int, HOOK_COUNT> MakeAbsentSlots() {
    std::array<int, HOOK_COUNT> slots{};
    slots.fill(-1);
    return slots;
  }
  int m_routineCount = 0;
};

}  // namespace engine
