#pragma once
// Delivery of UI events to handler interfaces. A handler that throws is logged as an exception line and the
// delivery goes on with the next handler.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/ui/event_handlers.h"

namespace engine {

namespace ExecuteEvents {

// Whether the object has an active, enabled component implementing H.
template <class H>
bool CanHandle(const GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  for (const auto& c : target->components())
    if (c->enabled() && dynamic_cast<const H*>(c.get())) return true;
  return false;
}

// Calls `fn` on every active, enabled component of `target` implementing H; true when there was one.
template <class H, class D>
bool Execute(GameObject* target, D& data, void (H::*fn)(D&)) {
  if (!CanHandle<H>(target)) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components())
    if (c->enabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  // Handlers may destroy or switch off each other: look again before each call.
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    H* h = dynamic_cast<H*>(c);
    GuardedCall("UI event", *c, [&] { (h->*fn)(data); });
  }
  return true;
}

// The object at or above `start` that handles H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* go = start; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
    if (CanHandle<H>(go)) return go;
  return nullptr;
}

// Sends the event to the nearest handler at or above `start`; returns that object or nullptr.
template <class H, class D>
GameObject* ExecuteHierarchy(GameObject* start, D& data, void (H::*fn)(D&)) {
  GameObject* handler = GetEventHandler<H>(start);
  if (handler) Execute<H>(handler, data, fn);
  return handler;
}

}  // namespace ExecuteEvents

}  // namespace engine
