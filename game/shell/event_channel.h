#pragma once
// A multicast callback list: listeners in the order they were added, each called with the payload.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/object.h"

namespace Corvane::Core {

template <class... Args>
class EventChannel {
 public:
  using Listener = engine::Delegate<void(Args...)>;

  void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

  // Removes every entry equal to the listener (same target, same operation); absent listeners change nothing.
  void RemoveListener(const Listener& listener) { std::erase(m_listeners, listener); }

  // Calls the listeners present when the call began: the list is copied first, so listeners that add or remove
  // others (a view switch hiding a canvas that unregisters itself) change only later invocations. A listener whose
  // engine object is gone is skipped by its delegate. An exception from a listener ends the invocation.
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot) listener(args...);
  }

  size_t ListenerCount() const { return m_listeners.size(); }

 private:
  std::vector<Listener> m_listeners;
};

// The six channels of the bus, one class per payload kind. They add nothing to the generic list.
class VoidEvent : public EventChannel<> {};
class BoolEvent : public EventChannel<bool> {};
class ObjectEvent : public EventChannel<engine::Object*> {};
class IntEvent : public EventChannel<int> {};
class FloatEvent : public EventChannel<float> {};
class StringEvent : public EventChannel<const std::string&> {};

}  // namespace Corvane::Core
