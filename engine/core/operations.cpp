/*
 * Keeps the process-wide table from operation names to registered calls and runs them on a game
 * object's components. Registration goes through AddEntry, which stores an argument type and a
 * component type beside a type-erased call. Dispatch looks up the name, compares the argument's
 * type with each entry's, and leaves it to the entry's own cast to decide whether a component
 * fits.
 */
#include "engine/core/operations.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine {
namespace {

struct Entry {
  std::type_index argType;
  std::type_index componentType;
  // Returns false without calling anything when the component is not of the registered type.
  std::function<bool(Component&, const OperationArg&)> invoke;
};

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using OperationMap = std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>>;

// Both filled by static initialisers in any order, hence functions rather than globals.
OperationMap& OperationTable() {
  static OperationMap table;
  return table;
}

std::unordered_map<std::type_index, std::string>& TypeNames() {
  static std::unordered_map<std::type_index, std::string> names = {
      {std::type_index(typeid(void)), "no"},          {std::type_index(typeid(int)), "an int"},
      {std::type_index(typeid(float)), "a float"},    {std::type_index(typeid(std::string)), "a string"},
      {std::type_index(typeid(bool)), "a bool"},
  };
  return names;
}

}  // namespace

std::type_index OperationArg::type() const {
  // An event reference leaves m_fixed empty, so it must be tested first or it would report void.
  if (m_event) return m_eventType;
  return std::visit(
      [](const auto& v) -> std::type_index {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return std::type_index(typeid(void));
        else return std::type_index(typeid(V));
      },
      m_fixed);
}

std::string ArgumentTypeName(std::type_index type) {
  auto& names = TypeNames();
  auto it = names.find(type);
  return it != names.end() ? it->second : std::string("a ") + type.name();
}

bool Operations::NameArgumentType(std::type_index type, std::string name) {
  TypeNames()[type] = std::move(name);
  return true;
}

bool Operations::AddEntry(std::string name, std::type_index argType, std::type_index componentType, Invoke invoke) {
  auto& entries = OperationTable()[std::move(name)];
  for (auto& e : entries)
    if (e.componentType == componentType && e.argType == argType) {
      e.invoke = std::move(invoke);  // registering again replaces; keeps one call per component
      return true;
    }
  entries.push_back({argType, componentType, std::move(invoke)});
  return true;
}

bool Operations::IsRegistered(std::string_view name) { return OperationTable().find(name) != OperationTable().end(); }

// One name may be registered by several component types with the same argument, so repeats are
// skipped.
std::vector<std::type_index> Operations::ArgumentTypes(std::string_view name) {
  std::vector<std::type_index> types;
  auto it = OperationTable().find(name);
  if (it == OperationTable().end()) return types;
  for (const auto& e : it->second)
    if (std::find(types.begin(), types.end(), e.argType) == types.end()) types.push_back(e.argType);
  return types;
}

int Operations::Dispatch(GameObject& target, std::string_view name, const OperationArg& arg) {
  auto it = OperationTable().find(name);
  if (it == OperationTable().end()) return 0;
  const std::vector<Entry>& entries = it->second;
  // Types must match exactly: an int argument does not reach an operation registered for float.
  std::type_index type = arg.type();
  // Ids, not pointers: an operation may add, remove or destroy components.
  std::vector<ObjectId> ids;
  ids.reserve(target.components().size());
  for (const auto& c : target.components()) ids.push_back(c->Id());
  int called = 0;
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    // An earlier call in this loop destroyed the component.
    if (!c) continue;
    for (const Entry& e : entries)
      if (e.argType == type && e.invoke(*c, arg)) {
        ++called;
        // One call per component: if a base and a derived type both registered the name, a derived
        // component gets only the entry registered first.
        break;
      }
  }
  return called;
}

}  // namespace engine
