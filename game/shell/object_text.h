#pragma once
// Readable text forms of engine objects and C++ types for log lines.
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace Corvane::Core {

// Class name without namespaces or template noise ("DuelingGame").
std::string ShortTypeName(const std::type_info& type);

// "Name (Type)" for game objects and components, the type name for any other object, empty for none.
std::string ObjectText(const engine::Object* object);

// "Type on Name" for components, the type name for anything else: how a listener is shown in the bus's log.
std::string ListenerText(const engine::Object* target);

template <class T>
std::string ListenerText(const T* target) {
  if constexpr (std::is_base_of_v<engine::Object, T>) return ListenerText(static_cast<const engine::Object*>(target));
  else return ShortTypeName(typeid(T));
}

}  // namespace Corvane::Core
