#pragma once
// UI callback lists are bound events (engine/core/bound_event.h); the name reads better on UI components.
#include "engine/core/bound_event.h"

namespace engine {

template <class... Args>
using UiEvent = BoundEvent<Args...>;

}  // namespace engine
