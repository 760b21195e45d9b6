#pragma once
// Scheduler record of one started routine (internal to the core).
#include <coroutine>
#include <functional>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {

struct RoutineState {
  uint64_t id = 0;
  ObjectId owner;
  Coroutine::Handle root;
  std::coroutine_handle<> current;  // innermost routine to resume
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> predicate;
  int64_t suspendFrame = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

}  // namespace engine
