/*
 * Keeps one process-wide table from operation name to the component types that registered it, each
 * with an argument kind and a type-erased call. Registration fills the table, the queries read it,
 * and Dispatch matches its entries against a target object's components.
 */
#include "engine/anim/animation_events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine {
namespace {

struct Entry {
  AnimationEventArgKind kind;
  std::type_index type;
  // Returns false, without calling anything, when the component is not of the registered type,
  // which is how Dispatch tests the type.
  std::function<bool(Component&, const AnimationEventArg&)> invoke;
};

// The transparent hash and equality let find take a string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Table = std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>>;

Table& GetTable() {
  static Table table;  // filled by static initialisers in any order
  return table;
}

}  // namespace

const char* AnimationEventArgKindName(AnimationEventArgKind kind) {
  switch (kind) {
    case AnimationEventArgKind::None: return "no";
    case AnimationEventArgKind::Int: return "an int";
    case AnimationEventArgKind::Float: return "a float";
    case AnimationEventArgKind::String: return "a string";
  }
  return "?";
}

// The cast relies on the enum listing its kinds in the variant's order: a float is alternative 2,
// and Float is 2. Change both together.
AnimationEventArgKind KindOf(const AnimationEventArg& arg) { return static_cast<AnimationEventArgKind>(arg.index()); }

bool AnimationEvents::AddEntry(std::string name, AnimationEventArgKind kind, std::type_index type, Invoke invoke) {
  auto& entries = GetTable()[std::move(name)];
  for (auto& e : entries)
    if (e.type == type && e.kind == kind) {
      e.invoke = std::move(invoke);  // registering again replaces; keeps one call per component
      return true;
    }
  entries.push_back({kind, type, std::move(invoke)});
  return true;
}

bool AnimationEvents::IsRegistered(std::string_view name) { return GetTable().find(name) != GetTable().end(); }

std::vector<AnimationEventArgKind> AnimationEvents::ArgumentKinds(std::string_view name) {
  std::vector<AnimationEventArgKind> kinds;
  auto it = GetTable().find(name);
  if (it == GetTable().end()) return kinds;
  for (const auto& e : it->second)
    if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) kinds.push_back(e.kind);
  return kinds;
}

int AnimationEvents::Dispatch(GameObject& target, std::string_view name, const AnimationEventArg& arg) {
  auto it = GetTable().find(name);
  if (it == GetTable().end()) return 0;
  const std::vector<Entry>& entries = it->second;
  AnimationEventArgKind kind = KindOf(arg);
  // Ids, not pointers: an operation may add, remove or destroy components.
  std::vector<ObjectId> ids;
  ids.reserve(target.components().size());
  for (const auto& c : target.components()) ids.push_back(c->Id());
  int called = 0;
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    // An earlier call in this loop may have destroyed this component.
    if (!c) continue;
    for (const Entry& e : entries)
      if (e.kind == kind && e.invoke(*c, arg)) {
        ++called;
        // Entries also match derived types, so a component may fit both a base's and its own
        // entry; the first registered wins and the rest are skipped.
        break;
      }
  }
  return called;
}

}  // namespace engine
