/*
 * Builds the short text that log lines use for objects and C++ types. ObjectText and ListenerText
 * test for the more specific engine types by dynamic_cast, and whatever they don't recognise ends
 * up in ShortTypeName, which demangles the runtime type name and trims it.
 */
#include "game/shell/object_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/game_object.h"

namespace Corvane::Core {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so the pointer must release it with free, not
  // delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then namespaces.
  if (auto angle = full.find('<'); angle != std::string::npos) full.erase(angle);
  // This must follow the template cut: "a::B<c::D>" first becomes "a::B", then "B". Searching the
  // full text would find the "::" inside the arguments and leave "D>".
  if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

std::string ObjectText(const engine::Object* object) {
  if (!object) return {};
  if (auto* go = dynamic_cast<const engine::GameObject*>(object)) return go->name() + " (GameObject)";
  if (auto* component = dynamic_cast<const engine::Component*>(object))
    return component->gameObject().name() + " (" + component->TypeName() + ")";
  return ShortTypeName(typeid(*object));
}

std::string ListenerText(const engine::Object* target) {
  if (!target) return "static function";
  if (auto* component = dynamic_cast<const engine::Component*>(target))
    return std::string(component->TypeName()) + " on " + component->gameObject().name();
  return ObjectText(target);
}

}  // namespace Corvane::Core
