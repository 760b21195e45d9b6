#pragma once
// An event with callback lists (a button's onClick, a toggle's onValueChanged, a trigger's collision): the calls
// bound in content first, then the listeners added in code in the order they were added, identified by
// (target, operation) so a freshly bound delegate removes the earlier one. An event has at most one argument;
// bound calls may receive it (see persistent_call.h).
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/persistent_call.h"

namespace engine {

template <class... Args>
class BoundEvent {
  static_assert(sizeof...(Args) <= 1, "a bound event carries at most one argument");

 public:
  using Listener = Delegate<void(Args...)>;

  void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
  // A callable named by its owner and a key (for lambdas): AddListener(this, "score", [this] {...}).
  template <class F>
  void AddListener(const void* target, const char* key, F&& fn) {
    m_listeners.push_back(Listener::Make(target, key, std::forward<F>(fn)));
  }
  void RemoveListener(const Listener& listener) { std::erase(m_listeners, listener); }
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t listenerCount() const { return m_listeners.size(); }

  void SetPersistentCalls(std::vector<PersistentCall> calls) { m_persistent = std::move(calls); }
  const std::vector<PersistentCall>& persistentCalls() const { return m_persistent; }

  // Calls the listeners present when the call began (listeners may add or remove others). A listener whose
  // object is gone is skipped; an exception from a listener ends the invocation and reaches the caller.
  void Invoke(Args... args) const {
    if (!m_persistent.empty()) {
      if constexpr (sizeof...(Args) == 0) InvokeAll(m_persistent);
      else InvokeAll(m_persistent, OperationArg::FromEvent(args...));
    }
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<PersistentCall> m_persistent;
  std::vector<Listener> m_listeners;
};

}  // namespace engine
