/*
 * Routes a callback bound in content through the animation event dispatcher and logs an error when
 * nothing receives it.
 */
#include "engine/ui/persistent_call.h"

#include "engine/anim/animation_events.h"
#include "engine/core/log.h"

namespace engine {

void PersistentCall::Invoke() const {
  GameObject* go = target.Get();
  if (!go) {
    Log::Error("UI callback '" + operation + "': its target object is gone");
    return;
  }
  AnimationEventArg arg;
  // Copies whichever alternative is held into the dispatcher's argument type, so the int, float or
  // string kind is kept for matching.
  std::visit([&](const auto& v) { arg = v; }, argument);
  if (AnimationEvents::Dispatch(*go, operation, arg) == 0)
    Log::Error("UI callback '" + operation + "': no component on '" + go->name() + "' takes it with " +
               AnimationEventArgKindName(KindOf(arg)) + " argument");
}

void InvokeAll(const std::vector<PersistentCall>& calls) {
  // A copy: a call may rebind the event it was invoked from.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& c : snapshot) c.Invoke();
}

}  // namespace engine
