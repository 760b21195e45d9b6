/*
 * Builds an object around its Transform and reports added components and changes of activity to
 * the world.
 */
#include "engine/core/game_object.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->m_gameObject = this;
  // The Transform is put straight into the list without ComponentAdded, so its lifecycle flags are
  // set here by hand.
  t->m_awoken = true;
  t->m_onEnableCalled = true;
  t->m_started = true;
  m_transform = t.get();
  m_components.push_back(std::move(t));
}

// Components go in reverse order of adding, which leaves the Transform at index 0 until last.
GameObject::~GameObject() {
  // Components go before the object so their handles die first.
  while (!m_components.empty()) m_components.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0..31 for '" + m_name + "'.");
  m_layer = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = m_transform; t; t = t->parent())
    if (!t->gameObject().m_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (m_activeSelf == value) return;
  // Under an inactive parent the object is inactive both before and after, so only its own flag
  // changes and the world is not told.
  bool was = activeInHierarchy();
  m_activeSelf = value;
  bool now = activeInHierarchy();
  if (was != now) m_world->ObjectActivationChanged(*this, now);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before ComponentAdded, because the component reaches its transform and world through this
  // pointer.
  raw->m_gameObject = this;
  m_components.push_back(std::move(component));
  m_world->ComponentAdded(*raw);
  return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : m_components)
    if (typeName == c->TypeName()) return c.get();
  return nullptr;
}

}  // namespace engine
