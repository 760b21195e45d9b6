#pragma once
// A UI callback list (a button's onClick, a toggle's onValueChanged): the calls bound in content first, then
// the listeners added in code in the order they were added, identified by (target, operation) so a freshly
// bound delegate removes the earlier one.
#include <vector>

#include "engine/core/delegate.h"
#include "engine/ui/persistent_call.h"

namespace engine {

template <class... Args>
class UiEvent {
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

  // Calls bound in content (they take no event arguments, only their own fixed one).
  void SetPersistentCalls(std::vector<PersistentCall> calls) { m_persistent = std::move(calls); }
  const std::vector<PersistentCall>& persistentCalls() const { return m_persistent; }

  // Calls the listeners present when the call began (listeners may add or remove others). A listener whose
  // object is gone is skipped; an exception from a listener ends the invocation and reaches the caller.
  void Invoke(Args... args) const {
    if (!m_persistent.empty()) InvokeAll(m_persistent);
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<PersistentCall> m_persistent;
  std::vector<Listener> m_listeners;
};

}  // namespace engine
