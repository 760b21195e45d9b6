/*
 * Resolves a bound call's target, picks the fixed or event argument and passes it to
 * Operations::Dispatch, logging an error when nothing was called.
 */
#include "engine/core/persistent_call.h"

#include "engine/core/log.h"

namespace engine {

void PersistentCall::Invoke(const OperationArg& eventArgument) const {
  GameObject* go = target.Get();
  if (!go) {
    Log::Error("Bound call '" + operation + "': its target object is gone");
    return;
  }
  const OperationArg fixed(argument.value);
  const OperationArg& arg = argument.fromEvent ? eventArgument : fixed;
  if (Operations::Dispatch(*go, operation, arg) == 0)
    Log::Error("Bound call '" + operation + "': no component on '" + go->name() + "' takes it with " +
               ArgumentTypeName(arg.type()) + " argument");
}

void InvokeAll(const std::vector<PersistentCall>& calls, const OperationArg& eventArgument) {
  // The copy owns its calls, so the loop stays valid if one of them changes or frees the list.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& c : snapshot) c.Invoke(eventArgument);
}

}  // namespace engine
