#pragma once
// A callback bound in content: a named public operation on the components of a target object, with an
// optional fixed argument, as buttons are bound to "UserRequest..." operations. Operations are the ones
// component types register for animation events (engine/anim/animation_events.h), so one registration serves
// both. In content:  "onClick": [{"target": "#Screen", "operation": "UserRequestGoToMainMenu"}]
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

struct PersistentCall {
  Ref<GameObject> target;
  std::string operation;
  std::variant<std::monostate, int, float, std::string> argument;  // none, or the value passed

  // Calls the operation on every component of the target that registered it. A missing target (destroyed) or
  // no component taking the call is logged as an error naming the operation.
  void Invoke() const;
};

void InvokeAll(const std::vector<PersistentCall>& calls);

}  // namespace engine
