#pragma once
// Raising bus events from the duel: nothing happens (and nothing breaks) when no bus exists, as in a test world
// that never started the managers.
#include <string>

#include "game/shell/event_manager.h"

namespace Corvane::Dueling::DuelEvents {

inline void Raise(const std::string& name) {
  if (auto* bus = Core::EventManager::Instance()) bus->DispatchEvent(name);
}
template <class T>
inline void Raise(const std::string& name, const T& value) {
  if (auto* bus = Core::EventManager::Instance()) bus->DispatchEvent(name, value);
}

}  // namespace Corvane::Dueling::DuelEvents
