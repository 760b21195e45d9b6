#pragma once
// A call bound in content: a named operation (engine/core/operations.h) on the components of a target object,
// with a fixed argument or the runtime argument of the event that fires it. In content:
//   "onClick":        [{"target": "#Screen", "operation": "UserRequestGoToMainMenu"}]
//   "onClick":        [{"target": "#Screen", "operation": "UserRequestLevel", "argument": 3}]
//   "onValueChanged": [{"target": "#Screen", "operation": "UserRequestSetMusic", "argument": {"fromEvent": true}}]
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"

namespace engine {

struct CallArgument {
  FixedArgument value;     // passed when fromEvent is false
  bool fromEvent = false;  // pass the firing event's own argument (a toggle's bool, a collision, ...)
};

struct PersistentCall {
  Ref<GameObject> target;
  std::string operation;
  CallArgument argument;

  // Calls the operation on every component of the target that registered it for the argument's type. A
  // missing target (destroyed) or no component taking the call is logged as an error naming the operation.
  void Invoke(const OperationArg& eventArgument = {}) const;
};

// Calls each of `calls` in order; a call may rebind the list it came from.
void InvokeAll(const std::vector<PersistentCall>& calls, const OperationArg& eventArgument = {});

}  // namespace engine
