/*
 * Turns JSON objects into reusable sets of field writers, guided by type descriptions that static
 * initialisers register before any content loads. `TypeInfo::ParseObject` runs each field's reader
 * and collects the resulting writers in a `ParsedObject`, whose early part can run on a fresh
 * instance and whose late part waits until the object tree exists. Nested structs come back into
 * `ParseObject` through `ParseStruct`, while object references end in `ResolveObjectRef` during
 * the late step. Bad content is reported into the `ParseContext`, and mistakes in the declarations
 * go to the registry's own list.
 */
#include "engine/content/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// The template reader reads a Transform itself (every object has one), so it is never registered as a
// component type; it takes its content name here.
[[maybe_unused]] static const bool TRANSFORM_NAMED = (Component::NameType(typeid(Transform), "Transform"), true);

// ---- parsed objects ----

void ParsedObject::Add(ParsedField field) {
  // Empty functions are skipped because the apply loops call every stored entry without testing
  // it, and `HasLate` judges only by whether the late list is empty.
  if (field.early) m_early.push_back(std::move(field.early));
  if (field.late) m_late.push_back(std::move(field.late));
}

// ---- type info ----

bool CatchesRemembered(TypeCatcher catcher, TypeThrower thrower) {
  // The lock is held while `catcher` runs, so a catcher must not call back into this function. The
  // `false` placed by `try_emplace` is overwritten before the lock is released, so no other thread
  // can read it as an answer.
  static std::mutex mutex;
  static std::map<std::pair<TypeCatcher, TypeThrower>, bool> answers;
  std::lock_guard lock(mutex);
  auto [it, added] = answers.try_emplace({catcher, thrower}, false);
  if (added) it->second = catcher(thrower);
  return it->second;
}

namespace {

// Adapts a base's field to a derived instance. The base's writers cast their `void*` straight to
// the base type, so the address must first go through `upcast`, which matters when the base does
// not sit at offset zero. Deeper chains nest: for C deriving from B deriving from A, a field of A
// seen from C is moved from C to B here, then from B to A by the wrapper made when B merged its
// own fields.
FieldInfo ThroughBase(const FieldInfo& base, void* (*upcast)(void*)) {
  FieldInfo f = base;
  f.parse = [inner = base.parse, upcast](const Json& j, ParsedField& out, ParseContext& ctx, const std::string& path) {
    ParsedField parsed;
    if (!inner(j, parsed, ctx, path)) return false;
    // Wrap only what was produced: a wrapper around an empty function would itself count as
    // non-empty and then throw when called.
    if (parsed.early) out.early = [e = std::move(parsed.early), upcast](void* p) { e(upcast(p)); };
    if (parsed.late)
      out.late = [l = std::move(parsed.late), upcast](void* p, const ApplyContext& a) { l(upcast(p), a); };
    return true;
  };
  return f;
}

}  // namespace

const std::vector<FieldInfo>& TypeInfo::fields() const {
  // The merge happens once and is never redone, so the first call must come after all static
  // registrations. A base registered later would stay missing and its error would remain in the
  // list.
  if (m_merged) return m_allFields;
  m_merged = true;  // set first: a base naming this type again must not recurse forever
  m_allFields = m_ownFields;
  for (const BaseLink& link : m_bases) {
    const TypeInfo* base = TypeRegistry::Instance().Find(link.type);
    if (!base) {
      TypeRegistry::Instance().AddDeclarationError(m_name + ": base type " + content_detail::DemangledName(link.type.name()) +
                                                   " is not registered");
      continue;
    }
    for (const FieldInfo& f : base->fields()) {
      bool shadowed = false;
      // `m_allFields` grows during the loop, so own fields win over inherited ones, and among
      // bases the one declared first wins.
      for (const FieldInfo& own : m_allFields) shadowed |= own.name == f.name;
      if (!shadowed) m_allFields.push_back(ThroughBase(f, link.upcast));
    }
  }
  return m_allFields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

// Collects all problems of the object in one pass instead of stopping at the first, then returns a
// result only if none was added.
std::optional<ParsedObject> TypeInfo::ParseObject(const Json& object, ParseContext& ctx, const std::string& path,
                                                  std::initializer_list<std::string_view> reserved) const {
  if (!object.is_object()) {
    ctx.Error(path, "expected an object with the fields of " + m_name + ", found " + JsonKindName(object));
    return std::nullopt;
  }
  // The list is shared by the whole load and may already hold errors from elsewhere, so success is
  // judged by growth, not by emptiness.
  const size_t errorsBefore = ctx.errors().size();
  for (const auto& [key, value] : object.items()) {
    bool isReserved = false;
    for (std::string_view r : reserved) isReserved |= r == key;
    if (isReserved || FindField(key)) continue;
    std::string known;
    for (const FieldInfo& f : fields()) known += (known.empty() ? "" : ", ") + f.name;
    ctx.Error(JsonPathJoin(path, key), "unknown field '" + key + "' of " + m_name +
                                           (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
  }
  ParsedObject parsed;
  for (const FieldInfo& f : fields()) {
    // A key that is present with a null value still goes to the field's reader. Only a missing key
    // falls back to the default, and a default takes precedence over `required`.
    auto it = object.find(f.name);
    ParsedField pf;
    if (it != object.end()) {
      if (f.parse(*it, pf, ctx, JsonPathJoin(path, f.name))) parsed.Add(std::move(pf));
    } else if (f.defaultValue) {
      std::string fieldPath = JsonPathJoin(path, f.name);
      // A default is read into a separate list so its errors can be reworded to blame the
      // declaration. This context has no `objectRefs`, so a default cannot be a non-null object
      // reference.
      ContentErrorList defaultErrors;
      ParseContext defaultCtx(defaultErrors, ctx.file(), ctx.assets());
      if (f.parse(*f.defaultValue, pf, defaultCtx, fieldPath)) parsed.Add(std::move(pf));
      for (const ContentError& e : defaultErrors)
        ctx.Error(e.path, "declared default of " + m_name + "." + f.name + " is bad: " + e.message);
    } else if (f.required) {
      ctx.Error(path, "missing required field '" + f.name + "' of " + m_name);
    }
  }
  if (ctx.errors().size() != errorsBefore) return std::nullopt;
  return parsed;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
  return m_createComponent ? m_createComponent() : nullptr;
}

std::shared_ptr<Definition> TypeInfo::CreateDefinition() const {
  return m_createDefinition ? m_createDefinition() : nullptr;
}

// ---- registry ----

TypeRegistry& TypeRegistry::Instance() {
  // Built on first use, so registrations running as static initialisers in other source files find
  // a constructed registry whatever their order.
  static TypeRegistry registry;
  return registry;
}

// Takes ownership. On a duplicate name or C++ type it records an error, returns null and destroys
// `info`, leaving the first registration in place.
TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  if (m_byName.count(info->name())) {
    m_declarationErrors.push_back("type '" + info->name() + "' registered twice");
    return nullptr;
  }
  if (m_byType.count(info->type())) {
    m_declarationErrors.push_back("type '" + info->name() + "' is already registered under the name '" +
                                  m_byType.at(info->type())->name() + "'");
    return nullptr;
  }
  // The maps and callers hold this plain pointer. It stays valid when `m_types` grows, because the
  // vector moves the `unique_ptr`s and not the objects they own.
  TypeInfo* raw = info.get();
  m_byName.emplace(raw->name(), raw);
  m_byType.emplace(raw->type(), raw);
  m_types.push_back(std::move(info));
  return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = m_byName.find(std::string(name));
  return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = m_byType.find(type);
  return it == m_byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = m_enums.find(type);
  return it == m_enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : m_types) out.push_back(t.get());
  return out;
}

std::string EnumInfo::Names() const {
  std::string out;
  for (const auto& [n, v] : values) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// ---- references ----

Object* ResolveObjectRef(const ApplyContext& ctx, const ObjectRefSpec& refSpec, Object* (*accept)(Object*),
                         const std::string& expected) {
  // Candidates are tried in a fixed order: the object, its transform, then its components in list
  // order. Without a type name the first one `accept` takes is the answer.
  GameObject* go = ctx.FindObject(refSpec.path);
  if (go) {
    const std::string& type = refSpec.typeName;
    if (type.empty() || type == "GameObject")
      if (Object* o = accept(go)) return o;
    if (type.empty() || type == "Transform")
      if (Object* o = accept(&go->transform())) return o;
    if (type != "GameObject") {
      // A registered type name also matches components derived from it. An unregistered one falls
      // back to comparing with the component's own type name, which must be equal.
      const TypeInfo* info = type.empty() ? nullptr : TypeRegistry::Instance().Find(type);
      for (const auto& c : go->components()) {
        bool named = type.empty() || (info ? info->IsInstance(*c) : type == c->TypeName());
        if (named)
          if (Object* o = accept(c.get())) return o;
      }
    }
  }
  // Reached both when the path finds no object and when nothing on the object was accepted.
  ctx.Unresolved(refSpec, expected);
  return nullptr;
}

bool ContentValue<TemplateRef>::Parse(const Json& j, ParsedValue<TemplateRef>& out, ParseContext& ctx,
                                      const std::string& path) {
  std::optional<std::string> ref;
  if (!content_detail::ReadAssetId(j, ctx, path, ref)) return false;
  // Null is valid and leaves `out.value` as a null reference.
  if (!ref) return true;
  const std::string& id = *ref;
  // A context without a lookup gives the same "no template" error as an unknown id.
  auto found = ctx.assets() ? ctx.assets()->FindTemplate(id) : nullptr;
  if (!found) {
    ctx.Error(path, "no template '@" + id + "'");
    return false;
  }
  out.value = TemplateRef(std::move(found));
  return true;
}

namespace content_detail {

bool ReadAssetId(const Json& j, ParseContext& ctx, const std::string& path, std::optional<std::string>& id) {
  std::string parsed, error;
  bool isNull = false;
  if (!ParseAssetId(j, parsed, isNull, error)) {
    ctx.Error(path, std::move(error));
    return false;
  }
  if (!isNull) id = std::move(parsed);
  return true;
}

// Strips the marker: "@templates/bottle" gives "templates/bottle". A lone "@" is refused by the
// size test, so a non-null id is not empty.
bool ParseAssetId(const Json& j, std::string& id, bool& isNull, std::string& error) {
  isNull = j.is_null();
  if (isNull) return true;
  if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@') {
    error = "expected an asset reference \"@id\" or null, found " + JsonKindName(j);
    return false;
  }
  id = j.get_ref<const std::string&>().substr(1);
  return true;
}

// Splits a reference into path and type. For "#Body/RightHand:ShotTarget" the last colon is at
// index 14 of the body, giving path "Body/RightHand" and type "ShotTarget". "#:Transform" gives an
// empty path, which means the root.
bool ParseObjectRef(const Json& j, ObjectRefSpec& refSpec, bool& isNull, std::string& error) {
  isNull = j.is_null();
  if (isNull) return true;
  const std::string kExpected = "expected an object reference \"#Path/To/Child:Type\" (\"#\" is the root) or null";
  if (!j.is_string() || j.get_ref<const std::string&>().empty() || j.get_ref<const std::string&>()[0] != '#') {
    error = kExpected + ", found " + JsonKindName(j);
    return false;
  }
  const std::string& text = j.get_ref<const std::string&>();
  std::string body = text.substr(1);
  size_t colon = body.rfind(':');
  // A colon counts as the type separator only when no slash follows it, so "#A:B/C" is a path
  // whose first name is "A:B", with no type.
  if (colon != std::string::npos && body.find('/', colon) == std::string::npos) {
    refSpec.typeName = body.substr(colon + 1);
    body.resize(colon);
    if (refSpec.typeName.empty()) {
      error = kExpected + ", found an empty type name in \"" + text + "\"";
      return false;
    }
  }
  // An empty body is the root and is allowed, but "/A", "A/" and "A//B" each contain an empty
  // name.
  if (!body.empty() && (body.front() == '/' || body.back() == '/' || body.find("//") != std::string::npos)) {
    error = kExpected + ", found an empty name in \"" + text + "\"";
    return false;
  }
  refSpec.path = body;
  refSpec.text = text;
  return true;
}

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  // `__cxa_demangle` allocates its result with `malloc`, hence `free`, which also accepts the null
  // left by a failure. In that case the mangled name is used.
  std::free(demangled);
  // Drop namespaces but keep template arguments readable: only cut before the first '<'.
  size_t angle = full.find('<');
  // For "std::vector<engine::Foo>" the search starts at the "<" at index 11 and goes backwards to
  // the "::" at 3, giving "vector<engine::Foo>".
  size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

bool ParseEnum(const Json& j, std::type_index type, long long& out, ParseContext& ctx, const std::string& path) {
  const EnumInfo* info = TypeRegistry::Instance().FindEnum(type);
  if (!info) {
    ctx.Error(path, "enum type " + DemangledName(type.name()) + " has no content registration (ENGINE_REGISTER_ENUM)");
    return false;
  }
  if (j.is_string()) {
    for (const auto& [name, value] : info->values)
      if (name == j.get_ref<const std::string&>()) {
        out = value;
        return true;
      }
  } else if (j.is_number_integer()) {
    // An integer must equal a declared value, so combined flags that have no entry are refused, as
    // is a number written as 2.0.
    for (const auto& [name, value] : info->values)
      if (value == j.get<long long>()) {
        out = value;
        return true;
      }
  }
  ctx.Error(path, "expected one of " + info->Names() + " (" + info->name + "), found " + JsonKindName(j));
  return false;
}

// `out` must point to a live object of exactly the C++ type `type` names, since the field writers
// cast it back without a check.
bool ParseStruct(const Json& j, std::type_index type, void* out, std::shared_ptr<ParsedObject>& parsed,
                 ParseContext& ctx, const std::string& path) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info || info->kind() != TypeKind::Struct) {
    ctx.Error(path,
              "field type " + DemangledName(type.name()) + " has no content registration (ENGINE_REGISTER_STRUCT)");
    return false;
  }
  auto object = info->ParseObject(j, ctx, path);
  if (!object) return false;
  // Plain fields are written now, so the enclosing value is complete apart from object references.
  // `parsed` is shared so the caller's late function can keep it alive and fill those in later.
  object->ApplyEarly(out);
  parsed = std::make_shared<ParsedObject>(std::move(*object));
  return true;
}

void NoteObjectRef(ParseContext& ctx, const std::string& /*path*/, ObjectRefCheck check) {
  // The check is dropped when the context collects none.
  if (ctx.objectRefs) ctx.objectRefs->push_back(std::move(check));
}

}  // namespace content_detail

}  // namespace engine
