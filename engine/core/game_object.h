/*
 * Defines the object that owns a set of components, and the typed searches over them. A search
 * looks through one object's component list by dynamic_cast, then follows the Transform links down
 * to children or up to parents. The Component versions at the end forward to the owning object.
 */
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

// The constructor is private, so outside code cannot create an object directly; World and
// Transform have access as friends.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int layer() const { return m_layer; }
  void SetLayer(int layer);  // 0..31; anything else is an argument-out-of-range error
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  Transform& transform() const { return *m_transform; }
  World& world() const { return *m_world; }

  // Adds a component; Awake and OnEnable run at once when the object is active (after the batch when the
  // world is instantiating a template).
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    // Taken before the move, since Attach receives the ownership and leaves c empty.
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  Component* GetComponentByTypeName(std::string_view typeName) const;
  // Adding a component may reallocate this vector, so do not hold an iterator into it across
  // AddComponent.
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(World& world, std::string name);
  Component* Attach(std::unique_ptr<Component> component);

  World* m_world;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  int m_scene = 1;          // 0: kept across scene loads
  Transform* m_transform;   // also m_components[0]
  // Owns the components in the order they were added, which is also the order the searches use.
  std::vector<std::unique_ptr<Component>> m_components;
  size_t m_worldIndex = 0;  // position in the world's object list
};

template <class T>
T* GameObject::GetComponent() const {
  // The cast also matches classes derived from T. The first match in order of adding wins, so
  // asking for Component itself yields the Transform.
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Tested again at each level of the recursion, so an inactive child hides its whole subtree
  // unless includeInactive is set.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  // Depth first: with children B and C, everything below B is searched before C.
  for (Transform* child : m_transform->children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  // The object's own matches come before those of its children, so for A with children B and C,
  // and D under B, the order is A, B, D, C.
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : m_transform->children()) {
    auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at the object itself, not its parent, and ignores whether the objects are active.
  for (const Transform* t = m_transform; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

// These bodies need the complete GameObject type, which component.h only declares, so code that
// uses them must include this header.
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }

}  // namespace engine
