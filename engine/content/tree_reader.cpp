/*
 * Turns JSON into TemplateNodes, then checks references and template cycles on those nodes without
 * building an object. ReadNode recurses through the children and keeps going after most problems,
 * so one pass can collect many errors in the ParseContext. CheckRefs needs complete trees:
 * FindNode walks a reference's path and CheckTarget judges what it found. Their helpers step into
 * nested templates to see the names, children and components the builder would produce, so those
 * templates must have been read by then.
 */
#include "engine/content/tree_reader.h"

#include <functional>
#include <set>

namespace engine {

namespace {

// A key read in ReadNode has to be listed here too, or it is reported as unknown.
constexpr std::string_view kNodeKeys[] = {"name",  "layer", "active",     "tag",      "position",
                                          "rotation", "scale", "components", "children", "template"};

// A missing key counts as success: `present` is false and `out` keeps its default. A value that
// fails to parse also leaves `out` alone, but with `present` true, because it is parsed into a
// temporary first.
template <class T>
bool ReadKey(const Json& j, const char* key, T& out, bool& present, ParseContext& ctx, const std::string& path) {
  auto it = j.find(key);
  present = it != j.end();
  if (!present) return true;
  ParsedValue<T> v;
  if (!ContentValue<T>::Parse(*it, v, ctx, JsonPathJoin(path, key))) return false;
  out = std::move(v.value);
  return true;
}

// Fills `out` in stages, and the caller looks at out.type rather than at the result: set means the
// component type was known and creatable, even if its fields were bad.
bool ReadComponent(const Json& j, TemplateNode::ComponentSpec& out, ParseContext& ctx, const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected a component {\"type\": ..., fields...}, found " + JsonKindName(j));
    return false;
  }
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    ctx.Error(type == j.end() ? path : JsonPathJoin(path, "type"), "expected a component type name in \"type\"");
    return false;
  }
  const std::string& name = type->get_ref<const std::string&>();
  const TypeInfo* info = TypeRegistry::Instance().Find(name);
  if (!info || info->kind() != TypeKind::Component) {
    ctx.Error(JsonPathJoin(path, "type"), info ? "'" + name + "' is not a component type"
                                               : "unknown component type '" + name + "'");
    return false;
  }
  if (!info->CanCreate()) {
    ctx.Error(JsonPathJoin(path, "type"), "component type '" + name + "' is abstract and cannot be placed");
    return false;
  }
  bool present = false;
  bool ok = ReadKey(j, "enabled", out.enabled, present, ctx, path);
  // The type is kept even when a field is bad, so references to this component are still checked.
  out.type = info;
  out.jsonPath = path;
  auto fields = info->ParseObject(j, ctx, path, {"type", "enabled"});
  // `out.fields` stays null here, which makes the builder skip the component.
  if (!fields) return false;
  out.fields = std::make_shared<const ParsedObject>(std::move(*fields));
  return ok;
}

// ---- the tree as it will be built, nested templates expanded ----

const std::string& BuiltName(const TemplateNode& n, int nesting = 0) {
  // Follows the rule the builder applies: a node without its own "name" is called what its
  // source's root is called. The limit of 32 equals kMaxTemplateNesting and ends the recursion
  // when templates form a cycle.
  if (n.source && !n.hasName && nesting < 32) return BuiltName(n.source->root(), nesting + 1);
  return n.name;
}

// Visits the source template's children before the node's own, the order in which the builder
// creates them.
void ForEachChild(const TemplateNode& n, const std::function<bool(const TemplateNode&)>& f, int nesting = 0) {
  if (n.source && nesting < 32) ForEachChild(n.source->root(), f, nesting + 1);
  for (const auto& c : n.children)
    if (!f(c)) return;
}

void ForEachComponent(const TemplateNode& n, const std::function<void(const TypeInfo&)>& f, int nesting = 0) {
  if (n.source && nesting < 32) ForEachComponent(n.source->root(), f, nesting + 1);
  for (const auto& c : n.components)
    if (c.type) f(*c.type);
}

// "Camera/Rig" gives two parts and an empty path gives none. The parts are views into `path`,
// whose text must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return parts;
}

// Finds the node a reference names, or explains why not.
const TemplateNode* FindNode(const ObjectRefSpec& refSpec, std::span<const TemplateNode> roots, bool scene,
                             std::string& why) {
  auto parts = Split(refSpec.path);
  const TemplateNode* current = nullptr;
  size_t i = 0;
  // In a scene the first part picks a root and the walk starts at part 1; in a template the root
  // is implied and it starts at part 0. For a scene's "Camera/Rig" only "Rig" is left to look up
  // among children.
  if (scene) {
    if (parts.empty()) {
      why = "a scene reference starts with the name of a root object";
      return nullptr;
    }
    for (const auto& r : roots)
      if (BuiltName(r) == parts[0]) {
        current = &r;
        break;
      }
    if (!current) {
      why = "no root object '" + std::string(parts[0]) + "' in the scene";
      return nullptr;
    }
    i = 1;
  } else {
    current = roots.empty() ? nullptr : &roots[0];
  }
  // Kept for the message alone: if "Camera/Rig/Lens" fails at its last part, it reads no child
  // 'Lens' under 'Camera/Rig'.
  std::string walked = scene ? std::string(parts[0]) : std::string();
  for (; current && i < parts.size(); ++i) {
    const TemplateNode* next = nullptr;
    ForEachChild(*current, [&](const TemplateNode& c) {
      if (BuiltName(c) != parts[i]) return true;
      next = &c;
      return false;
    });
    if (!next) {
      why = "no child '" + std::string(parts[i]) + "' under " + (walked.empty() ? "the root" : "'" + walked + "'");
      return nullptr;
    }
    walked += (walked.empty() ? "" : "/") + std::string(parts[i]);
    current = next;
  }
  return current;
}

// An empty result means the reference fits; otherwise it is the reason. The cases parallel those
// of ResolveObjectRef, which makes a similar choice on live objects, so a change to one calls for
// a look at the other.
std::string CheckTarget(const ObjectRefCheck& check, const TemplateNode& node) {
  const std::string& type = check.refSpec.typeName;
  const std::string where = "'" + (check.refSpec.path.empty() ? std::string("#") : check.refSpec.path) + "'";
  if (type == "GameObject")
    return check.acceptsGameObject ? "" : "a GameObject cannot be held as a " + check.expected;
  if (type == "Transform")
    return check.acceptsTransform ? "" : "a Transform cannot be held as a " + check.expected;
  if (type.empty()) {
    if (check.acceptsGameObject || check.acceptsTransform) return "";
    bool found = false;
    ForEachComponent(node, [&](const TypeInfo& t) { found |= t.IsHeldBy(check.accepts); });
    return found ? "" : "no component that is a " + check.expected + " on " + where;
  }
  const TypeInfo* named = TypeRegistry::Instance().Find(type);
  if (!named || named->kind() != TypeKind::Component) return "unknown component type '" + type + "'";
  // Two flags keep two messages apart: no such component on the object, or one that the field's
  // type cannot hold. One holdable match is enough.
  bool present = false, holdable = false;
  ForEachComponent(node, [&](const TypeInfo& t) {
    if (!t.IsA(*named)) return;
    present = true;
    holdable |= t.IsHeldBy(check.accepts);
  });
  if (!present) return "no " + type + " component on " + where;
  if (!holdable) return "the " + type + " on " + where + " cannot be held as a " + check.expected;
  return "";
}

}  // namespace

bool TreeReader::ReadNode(const Json& j, TemplateNode& out, ParseContext& ctx, const std::string& path, int depth) {
  out.jsonPath = path;
  if (!j.is_object()) {
    ctx.Error(path, "expected an object {\"name\": ..., \"components\": [...], \"children\": [...]}, found " +
                        JsonKindName(j));
    return false;
  }
  // The outermost object is depth 0, so depth 64 is still read and 65 is refused before its
  // children are visited.
  if (depth > kMaxDepth) {
    ctx.Error(path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return false;
  }
  // The list may already hold errors from elsewhere, so success means it did not grow. That covers
  // the children too, and is why results of the calls below can be ignored.
  const size_t errorsBefore = ctx.errors().size();
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view k : kNodeKeys) known |= k == key;
    if (!known)
      ctx.Error(JsonPathJoin(path, key), "unknown key '" + key +
                                             "' of an object (keys: name, layer, active, tag, position, rotation, "
                                             "scale, components, children, template)");
  }
  if (auto it = j.find("template"); it != j.end()) {
    ParsedValue<TemplateRef> ref;
    if (ContentValue<TemplateRef>::Parse(*it, ref, ctx, JsonPathJoin(path, "template"))) {
      out.source = ref.value.shared();
      // Null parses successfully as a TemplateRef, so it needs its own check here.
      if (!out.source) ctx.Error(JsonPathJoin(path, "template"), "expected a template reference, found null");
    }
  }
  ReadKey(j, "name", out.name, out.hasName, ctx, path);
  if (ReadKey(j, "layer", out.layer, out.hasLayer, ctx, path) && (out.layer < 0 || out.layer > 31))
    ctx.Error(JsonPathJoin(path, "layer"), "expected a layer 0..31, found " + std::to_string(out.layer));
  ReadKey(j, "active", out.active, out.hasActive, ctx, path);
  ReadKey(j, "tag", out.tag, out.hasTag, ctx, path);
  ReadKey(j, "position", out.position, out.hasPosition, ctx, path);
  ReadKey(j, "rotation", out.rotation, out.hasRotation, ctx, path);
  ReadKey(j, "scale", out.scale, out.hasScale, ctx, path);
  if (auto it = j.find("components"); it != j.end()) {
    std::string at = JsonPathJoin(path, "components");
    if (!it->is_array()) {
      ctx.Error(at, "expected an array of components, found " + JsonKindName(*it));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        TemplateNode::ComponentSpec component;
        ReadComponent((*it)[i], component, ctx, JsonPathJoin(at, i));
        if (component.type) out.components.push_back(std::move(component));
      }
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    std::string at = JsonPathJoin(path, "children");
    if (!it->is_array()) {
      ctx.Error(at, "expected an array of objects, found " + JsonKindName(*it));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        TemplateNode child;
        // The result is ignored: a child with errors is still added, which lets references through
        // it be checked.
        ReadNode((*it)[i], child, ctx, JsonPathJoin(at, i), depth + 1);
        out.children.push_back(std::move(child));
      }
    }
  }
  return ctx.errors().size() == errorsBefore;
}

void TreeReader::CheckRefs(const std::vector<ObjectRefCheck>& refs, std::span<const TemplateNode> roots, bool scene,
                           ParseContext& ctx) {
  for (const ObjectRefCheck& check : refs) {
    std::string why;
    const TemplateNode* node = FindNode(check.refSpec, roots, scene, why);
    if (node) why = CheckTarget(check, *node);
    if (!why.empty()) ctx.Error(check.jsonPath, "dangling reference '" + check.refSpec.text + "': " + why);
  }
}

bool TreeReader::ContainsItself(const Template& t) {
  // Depth-first over the templates each tree uses; a template met again on the current path is a cycle.
  std::set<const Template*> onPath;
  std::function<bool(const Template&)> visit;
  std::function<bool(const TemplateNode&)> visitNode = [&](const TemplateNode& n) {
    if (n.source && visit(*n.source)) return true;
    for (const auto& c : n.children)
      if (visitNode(c)) return true;
    return false;
  };
  visit = [&](const Template& tt) {
    // Meeting a template again ends the descent, but counts only if it is `t`. If A uses B and B
    // uses itself, the answer for A is false and for B true.
    if (!onPath.insert(&tt).second) return &tt == &t;
    bool cyclic = visitNode(tt.root());
    onPath.erase(&tt);
    return cyclic;
  };
  return visit(t);
}

}  // namespace engine
