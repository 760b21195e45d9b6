#pragma once
// The one way the engine calls into game code (hooks, listeners, routines, UI and physics event handlers,
// systems, content setters): an exception escaping the call is logged as one exception line naming where it
// happened, and the caller goes on with its next call. Errors that are not std::exception are not caught:
// they are programming faults and should end the process loudly.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.h"

namespace engine {


namespace guarded_call_detail {
void LogEscaped(const std::exception& error, std::string_view where);
// "<what> of <Type> on '<object>'", or just <what> when the component did not survive the call.
void LogEscapedFrom(const std::exception& error, const char* what, ObjectId component);
}  // namespace guarded_call_detail

// Runs f; returns false when it threw. `where` names the call in the log line ("tween", "loading scene 'X'").
template <class F>
bool GuardedCall(std::string_view where, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    guarded_call_detail::LogEscaped(e, where);
  }
  return false;
}

// Runs f, a call of `what` ("Update", "OnTriggerEnter") on component c, which f may destroy. The context is
// built only when something was thrown, so the per-frame cost is one id copy.
template <class F>
bool GuardedCall(const char* what, const Component& c, F&& f) {
  const ObjectId id = c.Id();
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    guarded_call_detail::LogEscapedFrom(e, what, id);
  }
  return false;
}

}  // namespace engine
