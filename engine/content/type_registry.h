#pragma once
// The content registry: every component, definition (data asset) and plain struct type that content files can
// hold declares its fields once, from its own .cpp, with a static registration at file scope (outside any
// namespace, so use qualified type names):
//
//   ENGINE_REGISTER_COMPONENT(Rigidbody, "Rigidbody", [](engine::TypeBuilder<Rigidbody>& t) {
//     t.Field("mass", &Rigidbody::mass).Field("isKinematic", &Rigidbody::isKinematic);
//   });
//   ENGINE_REGISTER_DEFINITION(WeaponDefinition, "WeaponDefinition", [](engine::TypeBuilder<WeaponDefinition>& t) {
//     t.Field("damage", &WeaponDefinition::damage).Required()
//      .Field("bullet", &WeaponDefinition::bullet)            // AssetRef<BulletDefinition>: "@bullets/lead"
//      .Field("template", &WeaponDefinition::Template);       // TemplateRef: "@templates/revolver"
//   });
//   ENGINE_REGISTER_STRUCT(CameraParameters, "CameraParameters", [](engine::TypeBuilder<CameraParameters>& t) {...});
//   ENGINE_REGISTER_ENUM(ShotTargetType, "ShotTargetType", {{"Head", ShotTargetType::Head}, {"Body", ...}});
//
// A class whose bound fields are private adds ENGINE_CONTENT_FRIEND(Type) (content_friend.h) to its body.
// Executables link the engine and game libraries whole, so these initialisers are never dropped.
//
// Field values in JSON:
//   bool, int, float, double, std::string   JSON booleans, integers, numbers, strings
//   enums                                   the declared name ("Head"), or its integer value
//   Vector2/3/4, Vector2Int                 [x, y(, z(, w))] or {"x":..,"y":..}
//   Quat                                    Euler degrees [x, y, z]
//   Color                                   "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
//   Bounds                                  {"center": [x,y,z], "size": [x,y,z]}
//   AnimationCurve                          [[t, v], [t, v, inTangent, outTangent], {"time":..,"value":..}, ...]
//                                           or {"linear"|"easeInOut": [t0, v0, t1, v1]}, {"constant": [t0, t1, v]}
//   Gradient                                {"colors": [{"color": "#..", "time": 0}], "alphas": [{"alpha": 1,
//                                           "time": 0}], "mode": "Blend"|"Fixed"}
//   std::vector<T>, std::optional<T>        JSON arrays; null or absent for nullopt
//   registered structs                      JSON objects with their declared fields
//   Ref<T> (objects and components)         "#Path/To/Child:TypeName" relative to the template root ("#" = root;
//                                           in a scene the first name is a root object); ":TypeName" optional
//   AssetRef<T> (definitions)               "@weapons/revolver"
//   TemplateRef                             "@templates/foo"
//   Json                                    any JSON value, kept as it is
// null is "none" for references.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/content_friend.h"
#include "engine/content/definition.h"
#include "engine/content/template_ref.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/math.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class GameObject;
class Object;
class Template;
class TypeInfo;

// ---- type tests without instances ----
// Whether a component named in content can be held by a Ref<T> must be known at load, before any object
// exists. Throwing a typed null pointer and catching it as another pointer type is the one standard way to
// ask "is A a public base of B" at run time from two static types; it only runs while content loads.
using TypeThrower = void (*)();
using TypeCatcher = bool (*)(TypeThrower);
template <class T>
void ThrowTypedNull() {
  throw static_cast<T*>(nullptr);
}
template <class U>
bool CatchesTypedNull(TypeThrower thrower) {
  try {
    thrower();
  } catch (U*) {
    return true;
  } catch (...) {
  }
  return false;
}
// The answer of `catcher(thrower)`, asked once per pair: a throw costs thousands of instructions and
// content asks the same few pairs for every reference it checks.
bool CatchesRemembered(TypeCatcher catcher, TypeThrower thrower);

// ---- what a load can look up ----
class AssetLookup {
 public:
  virtual ~AssetLookup() = default;
  virtual std::shared_ptr<const Definition> FindDefinition(std::string_view id) const = 0;
  virtual std::shared_ptr<const Template> FindTemplate(std::string_view id) const = 0;
};

// "#Body/RightHand:ShotTarget" once read.
struct ObjectRefSpec {
  std::string path;      // relative to the root; "" is the root itself
  std::string typeName;  // "" = the object itself, or the first component the field's type accepts
  std::string text;      // as written, for messages
};

// An object reference seen while reading a template or scene, checked against the tree once every template is
// known.
struct ObjectRefCheck {
  std::string jsonPath;
  ObjectRefSpec refSpec;
  TypeCatcher accepts = nullptr;  // accepts a thrower of a component type the field can hold
  bool acceptsGameObject = false;
  bool acceptsTransform = false;
  std::string expected;           // field's target type, for messages
};

// Where values are being read: the file, the error list of the load, and what references may name.
class ParseContext {
 public:
  ParseContext(ContentErrorList& errors, std::string file, const AssetLookup* assets = nullptr)
      : m_errors(errors), m_file(std::move(file)), m_assets(assets) {}

  void Error(const std::string& jsonPath, std::string message) { m_errors.Add(m_file, jsonPath, std::move(message)); }
  const std::string& file() const { return m_file; }
  const AssetLookup* assets() const { return m_assets; }
  ContentErrorList& errors() { return m_errors; }

  // Set by the template and scene loaders; object references are refused where it is null (definitions).
  std::vector<ObjectRefCheck>* objectRefs = nullptr;

 private:
  ContentErrorList& m_errors;
  std::string m_file;
  const AssetLookup* m_assets;
};

// What late field values (object references) need while a tree is being instantiated.
class ApplyContext {
 public:
  virtual ~ApplyContext() = default;
  // The object at `path` below the root of the tree being built ("" = the root); nullptr when absent.
  virtual GameObject* FindObject(std::string_view path) const = 0;
  // A reference that does not resolve in the built tree (checked at load, so only after overrides).
  virtual void Unresolved(const ObjectRefSpec& refSpec, const std::string& expected) const = 0;
};

// Finds the target of an object reference and returns it when `accept` takes it (nullptr otherwise).
Object* ResolveObjectRef(const ApplyContext& ctx, const ObjectRefSpec& refSpec, Object* (*accept)(Object*),
                         const std::string& expected);

// A value read from content. Most values are complete at once; an object reference is filled in by `late`
// once the whole tree exists.
template <class T>
struct ParsedValue {
  T value{};
  std::function<void(T&, const ApplyContext&)> late;
};

// ---- plain values ----
struct PlainError {
  std::string subPath;   // below the value's own path, "" for the value itself
  std::string message;   // "expected a number, found a string"
};
// "a string", "an array", ... for messages.
std::string JsonKindName(const Json& j);

bool ParsePlain(const Json& j, bool& out, PlainError& e);
bool ParsePlain(const Json& j, int& out, PlainError& e);
bool ParsePlain(const Json& j, float& out, PlainError& e);
bool ParsePlain(const Json& j, double& out, PlainError& e);
bool ParsePlain(const Json& j, std::string& out, PlainError& e);
bool ParsePlain(const Json& j, Vector2& out, PlainError& e);
bool ParsePlain(const Json& j, Vector3& out, PlainError& e);
bool ParsePlain(const Json& j, Vector4& out, PlainError& e);
bool ParsePlain(const Json& j, Vector2Int& out, PlainError& e);
bool ParsePlain(const Json& j, Quat& out, PlainError& e);  // Euler degrees
bool ParsePlain(const Json& j, Color& out, PlainError& e);
bool ParsePlain(const Json& j, Bounds& out, PlainError& e);
bool ParsePlain(const Json& j, AnimationCurve& out, PlainError& e);
bool ParsePlain(const Json& j, Gradient& out, PlainError& e);
bool ParsePlain(const Json& j, Json& out, PlainError& e);

template <class T>
concept PlainContentValue = requires(const Json& j, T& t, PlainError& e) {
  { ParsePlain(j, t, e) } -> std::same_as<bool>;
};

// A converter for one field: reads `j` into `out`, or returns false with a message in `error`.
template <class V>
using Converter = std::function<bool(const Json& j, V& out, std::string& error)>;

// ---- enums ----
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
  std::string Names() const;  // "Head, Body, Legs"
};

// ---- fields and types ----
struct ParsedField {
  std::function<void(void*)> early;                      // writes the value into a fresh instance
  std::function<void(void*, const ApplyContext&)> late;  // once the tree exists (object references)
};

// The field values of one JSON object for one type, ready to be written into any number of instances.
class ParsedObject {
 public:
  void ApplyEarly(void* instance) const {
    for (const auto& f : m_early) f(instance);
  }
  void ApplyLate(void* instance, const ApplyContext& ctx) const {
    for (const auto& f : m_late) f(instance, ctx);
  }
  bool HasLate() const { return !m_late.empty(); }
  void Add(ParsedField field);

 private:
  std::vector<std::function<void(void*)>> m_early;
  std::vector<std::function<void(void*, const ApplyContext&)>> m_late;
};

struct FieldInfo {
  std::string name;
  bool required = false;
  std::optional<Json> defaultValue;  // read like content when the field is absent
  // Reads the field's JSON into `out`; reports into ctx and returns false on a bad value.
  std::function<bool(const Json&, ParsedField& out, ParseContext& ctx, const std::string& path)> parse;
};

enum class TypeKind { Component, Definition, Struct };

class TypeInfo {
 public:
  TypeInfo(std::string name, TypeKind kind, std::type_index type) : m_name(std::move(name)), m_kind(kind), m_type(type) {}

  const std::string& name() const { return m_name; }
  TypeKind kind() const { return m_kind; }
  std::type_index type() const { return m_type; }
  // Own fields, then those of declared bases.
  const std::vector<FieldInfo>& fields() const;
  const FieldInfo* FindField(std::string_view name) const;

  // Reads the fields of one JSON object. Keys in `reserved` belong to the caller (such as "type"). Reports every
  // unknown key, missing required field and bad value; nullopt when there was any.
  std::optional<ParsedObject> ParseObject(const Json& object, ParseContext& ctx, const std::string& path,
                                          std::initializer_list<std::string_view> reserved = {}) const;

  // Whether this type is `base` or derives from it publicly.
  bool IsA(const TypeInfo& base) const { return base.m_catcher && CatchesRemembered(base.m_catcher, m_thrower); }
  bool IsHeldBy(TypeCatcher catcher) const { return catcher && CatchesRemembered(catcher, m_thrower); }
  // Whether a live component is of this type (or derives from it).
  bool IsInstance(const Component& c) const { return m_isInstance && m_isInstance(c); }

  bool CanCreate() const { return m_createComponent || m_createDefinition; }
  std::unique_ptr<Component> CreateComponent() const;
  std::shared_ptr<Definition> CreateDefinition() const;
  // The address of the registered type inside an instance created from it (what fields are written through).
  void* InstanceOf(Component* c) const { return m_componentInstance(c); }
  void* InstanceOf(Definition* d) const { return m_definitionInstance(d); }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  struct BaseLink {
    std::type_index type;
    void* (*upcast)(void*);  // from this type's address to the base's
  };

  std::string m_name;
  TypeKind m_kind;
  std::type_index m_type;
  std::vector<FieldInfo> m_ownFields;
  std::vector<BaseLink> m_bases;
  mutable std::vector<FieldInfo> m_allFields;  // own + bases, merged on first use (bases may register later)
  mutable bool m_merged = false;
  TypeThrower m_thrower = nullptr;
  TypeCatcher m_catcher = nullptr;
  std::function<bool(const Component&)> m_isInstance;
  std::function<std::unique_ptr<Component>()> m_createComponent;
  std::function<std::shared_ptr<Definition>()> m_createDefinition;
  void* (*m_componentInstance)(Component*) = nullptr;
  void* (*m_definitionInstance)(Definition*) = nullptr;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T, class F>
  bool RegisterComponent(const char* name, F&& declare);
  template <class T, class F>
  bool RegisterDefinition(const char* name, F&& declare);
  template <class T, class F>
  bool RegisterStruct(const char* name, F&& declare);
  template <class E>
  bool RegisterEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  const EnumInfo* FindEnum(std::type_index type) const;
  std::vector<const TypeInfo*> types() const;
  // Mistakes in the declarations themselves (a name taken twice, a bad default), for the content check.
  const std::vector<std::string>& declarationErrors() const { return m_declarationErrors; }
  void AddDeclarationError(std::string message) { m_declarationErrors.push_back(std::move(message)); }

 private:
  TypeInfo* Add(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> m_types;
  std::unordered_map<std::string, TypeInfo*> m_byName;
  std::unordered_map<std::type_index, TypeInfo*> m_byType;
  std::unordered_map<std::type_index, EnumInfo> m_enums;
  std::unordered_map<std::string, std::type_index> m_enumNames;
  std::vector<std::string> m_declarationErrors;
};

// ---- value readers by C++ type ----
template <class T, class Enable = void>
struct ContentValue;

namespace content_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<std::shared_ptr<const T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Element = T;
};

// Splits "@id" / "#path:Type"; false with a message on anything else.
bool ParseAssetId(const Json& j, std::string& id, bool& isNull, std::string& error);
// The same for a field at `path`, with anything else reported there: false after that error; `id` stays empty
// for null.
bool ReadAssetId(const Json& j, ParseContext& ctx, const std::string& path, std::optional<std::string>& id);
bool ParseObjectRef(const Json& j, ObjectRefSpec& refSpec, bool& isNull, std::string& error);
std::string DemangledName(const char* mangled);  // without namespaces
inline std::string DemangledName(const std::type_info& type) { return DemangledName(type.name()); }
bool ParseEnum(const Json& j, std::type_index type, long long& out, ParseContext& ctx, const std::string& path);
bool ParseStruct(const Json& j, std::type_index type, void* out, std::shared_ptr<ParsedObject>& parsed,
                 ParseContext& ctx, const std::string& path);
void NoteObjectRef(ParseContext& ctx, const std::string& path, ObjectRefCheck check);
}  // namespace content_detail

template <class T>
struct ContentValue<T, std::enable_if_t<PlainContentValue<T>>> {
  static bool Parse(const Json& j, ParsedValue<T>& out, ParseContext& ctx, const std::string& path) {
    PlainError e;
    if (ParsePlain(j, out.value, e)) return true;
    ctx.Error(path + e.subPath, std::move(e.message));
    return false;
  }
};

template <class T>
struct ContentValue<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Parse(const Json& j, ParsedValue<T>& out, ParseContext& ctx, const std::string& path) {
    long long v = 0;
    if (!content_detail::ParseEnum(j, std::type_index(typeid(T)), v, ctx, path)) return false;
    out.value = static_cast<T>(v);
    return true;
  }
};

template <class T>
struct ContentValue<Ref<T>> {
  static bool Parse(const Json& j, ParsedValue<Ref<T>>& out, ParseContext& ctx, const std::string& path) {
    ObjectRefSpec refSpec;
    bool isNull = false;
    std::string error;
    if (!content_detail::ParseObjectRef(j, refSpec, isNull, error)) {
      ctx.Error(path, std::move(error));
      return false;
    }
    if (isNull) return true;
    if (!ctx.objectRefs) {
      ctx.Error(path, "object references (\"#...\") are only allowed inside templates and scenes");
      return false;
    }
    std::string expected = content_detail::DemangledName(typeid(T));
    ObjectRefCheck check;
    check.jsonPath = path;
    check.refSpec = refSpec;
    check.expected = expected;
    check.acceptsGameObject = std::is_base_of_v<T, GameObject>;
    check.acceptsTransform = std::is_base_of_v<T, Transform>;
    if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, Object>) check.accepts = &CatchesTypedNull<T>;
    content_detail::NoteObjectRef(ctx, path, std::move(check));
    out.late = [refSpec, expected](Ref<T>& target, const ApplyContext& actx) {
      Object* o = ResolveObjectRef(actx, refSpec, [](Object* x) -> Object* { return dynamic_cast<T*>(x) ? x : nullptr; },
                                   expected);
      target = Ref<T>(dynamic_cast<T*>(o));
    };
    return true;
  }
};

template <class T>
struct ContentValue<std::shared_ptr<const T>, std::enable_if_t<std::is_base_of_v<Definition, T>>> {
  static bool Parse(const Json& j, ParsedValue<std::shared_ptr<const T>>& out, ParseContext& ctx,
                    const std::string& path) {
    std::optional<std::string> ref;
    if (!content_detail::ReadAssetId(j, ctx, path, ref)) return false;
    if (!ref) return true;
    const std::string& id = *ref;
    std::string expected = content_detail::DemangledName(typeid(T));
    auto found = ctx.assets() ? ctx.assets()->FindDefinition(id) : nullptr;
    if (!found) {
      ctx.Error(path, "no definition '@" + id + "' (expected a " + expected + ")");
      return false;
    }
    out.value = std::dynamic_pointer_cast<const T>(found);
    if (!out.value) {
      ctx.Error(path, "'@" + id + "' is a " + found->type() + ", expected a " + expected);
      return false;
    }
    return true;
  }
};

template <>
struct ContentValue<TemplateRef> {
  static bool Parse(const Json& j, ParsedValue<TemplateRef>& out, ParseContext& ctx, const std::string& path);
};

template <class T>
struct ContentValue<std::vector<T>> {
  static bool Parse(const Json& j, ParsedValue<std::vector<T>>& out, ParseContext& ctx, const std::string& path) {
    if (!j.is_array()) {
      ctx.Error(path, "expected an array, found " + JsonKindName(j));
      return false;
    }
    bool ok = true;
    std::vector<std::pair<size_t, std::function<void(T&, const ApplyContext&)>>> lates;
    out.value.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ParsedValue<T> element;
      if (!ContentValue<T>::Parse(j[i], element, ctx, JsonPathJoin(path, i))) {
        ok = false;
        continue;
      }
      if (element.late) lates.emplace_back(out.value.size(), std::move(element.late));
      out.value.push_back(std::move(element.value));
    }
    if constexpr (!std::is_same_v<T, bool>) {  // vector<bool> has no element references, and no late values
      if (!lates.empty())
        out.late = [lates = std::move(lates)](std::vector<T>& v, const ApplyContext& actx) {
          for (const auto& [index, late] : lates)
            if (index < v.size()) late(v[index], actx);
        };
    }
    return ok;
  }
};

template <class T>
struct ContentValue<std::optional<T>> {
  static bool Parse(const Json& j, ParsedValue<std::optional<T>>& out, ParseContext& ctx, const std::string& path) {
    if (j.is_null()) return true;
    ParsedValue<T> inner;
    if (!ContentValue<T>::Parse(j, inner, ctx, path)) return false;
    out.value = std::move(inner.value);
    if (inner.late)
      out.late = [late = std::move(inner.late)](std::optional<T>& v, const ApplyContext& actx) {
        if (v) late(*v, actx);
      };
    return true;
  }
};

// Registered plain structs (nested inside components or definitions).
template <class T>
struct ContentValue<T, std::enable_if_t<std::is_class_v<T> && !PlainContentValue<T> && !content_detail::IsRef<T>::value &&
                                        !content_detail::IsAssetRef<T>::value && !content_detail::IsVector<T>::value &&
                                        !content_detail::IsOptional<T>::value && !std::is_same_v<T, TemplateRef>>> {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                "content struct fields must be default-constructible and copyable");
  static bool Parse(const Json& j, ParsedValue<T>& out, ParseContext& ctx, const std::string& path) {
    std::shared_ptr<ParsedObject> parsed;
    if (!content_detail::ParseStruct(j, std::type_index(typeid(T)), &out.value, parsed, ctx, path)) return false;
    if (parsed && parsed->HasLate())
      out.late = [parsed](T& v, const ApplyContext& actx) { parsed->ApplyLate(&v, actx); };
    return true;
  }
};

// ---- declaring fields ----
namespace content_detail {
template <class F>
struct SetterTraits : SetterTraits<decltype(&F::operator())> {};
template <class C, class R, class Obj, class V>
struct SetterTraits<R (C::*)(Obj, V) const> {
  using Value = std::decay_t<V>;
};
template <class C, class R, class Obj, class V>
struct SetterTraits<R (C::*)(Obj, V)> {
  using Value = std::decay_t<V>;
};
template <class R, class Obj, class V>
struct SetterTraits<R (*)(Obj, V)> {
  using Value = std::decay_t<V>;
};

// Builds the field reader from a value reader and a way to store the value into a T.
template <class T, class V, class Read, class Store>
FieldInfo MakeField(std::string name, Read read, Store store) {
  FieldInfo f;
  f.name = std::move(name);
  f.parse = [read, store](const Json& j, ParsedField& out, ParseContext& ctx, const std::string& path) -> bool {
    ParsedValue<V> pv;
    if (!read(j, pv, ctx, path)) return false;
    if (pv.late) {
      out.late = [value = std::move(pv.value), late = std::move(pv.late), store](void* p, const ApplyContext& actx) {
        V v = value;
        late(v, actx);
        store(*static_cast<T*>(p), std::move(v));
      };
    } else {
      out.early = [value = std::move(pv.value), store](void* p) { store(*static_cast<T*>(p), V(value)); };
    }
    return true;
  };
  return f;
}
}  // namespace content_detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  // A member read with the reader of its type.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    return Add(content_detail::MakeField<T, V>(std::move(name), &ContentValue<V>::Parse, MemberStore<V>{member}));
  }
  // A member read with a custom converter.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, std::type_identity_t<Converter<V>> convert) {
    return Add(content_detail::MakeField<T, V>(std::move(name), ConverterRead<V>{std::move(convert)},
                                               MemberStore<V>{member}));
  }
  // A value handed to a setter: [](T& obj, float v) { obj.SetSpeed(v); }.
  template <class F>
  TypeBuilder& Setter(std::string name, F set) {
    using V = typename content_detail::SetterTraits<F>::Value;
    return Add(content_detail::MakeField<T, V>(std::move(name), &ContentValue<V>::Parse,
                                               [set](T& obj, V&& v) { set(obj, std::move(v)); }));
  }
  template <class F, class V>
  TypeBuilder& Setter(std::string name, F set, std::type_identity_t<Converter<V>> convert) {
    return Add(content_detail::MakeField<T, V>(std::move(name), ConverterRead<V>{std::move(convert)},
                                               [set](T& obj, V&& v) { set(obj, std::move(v)); }));
  }

  // Modifiers of the field declared last.
  TypeBuilder& Required() {
    if (!m_info.m_ownFields.empty()) m_info.m_ownFields.back().required = true;
    return *this;
  }
  // Used as if the content had written it when the field is absent: Default(2.5), Default("#FF0000").
  TypeBuilder& Default(Json value) {
    if (!m_info.m_ownFields.empty()) m_info.m_ownFields.back().defaultValue = std::move(value);
    return *this;
  }

  // Inherits the fields a registered base type declares (the base may register in any file, in any order).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    m_info.m_bases.push_back({std::type_index(typeid(B)),
                              [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }

 private:
  template <class V>
  struct MemberStore {
    V T::*member;
    void operator()(T& obj, V&& v) const { obj.*member = std::move(v); }
  };
  template <class V>
  struct ConverterRead {
    Converter<V> convert;
    bool operator()(const Json& j, ParsedValue<V>& out, ParseContext& ctx, const std::string& path) const {
      std::string error;
      if (convert(j, out.value, error)) return true;
      ctx.Error(path, error.empty() ? "bad value" : std::move(error));
      return false;
    }
  };
  TypeBuilder& Add(FieldInfo f) {
    for (const auto& existing : m_info.m_ownFields)
      if (existing.name == f.name)
        TypeRegistry::Instance().AddDeclarationError(m_info.m_name + ": field '" + f.name + "' declared twice");
    // A component's JSON object already uses these keys for the component itself.
    if (m_info.m_kind == TypeKind::Component && (f.name == "type" || f.name == "enabled"))
      TypeRegistry::Instance().AddDeclarationError(m_info.m_name + ": field name '" + f.name +
                                                   "' is reserved for the component entry itself");
    m_info.m_ownFields.push_back(std::move(f));
    return *this;
  }

  TypeInfo& m_info;
};

// ---- registration ----
template <class T, class F>
bool TypeRegistry::RegisterComponent(const char* name, F&& declare) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto info = std::make_unique<TypeInfo>(name, TypeKind::Component, std::type_index(typeid(T)));
  Component::NameType(std::type_index(typeid(T)), name);
  info->m_thrower = &ThrowTypedNull<T>;
  info->m_catcher = &CatchesTypedNull<T>;
  info->m_isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  info->m_componentInstance = [](Component* c) -> void* { return static_cast<T*>(c); };
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->m_createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  TypeBuilder<T> builder(*info);
  declare(builder);
  return Add(std::move(info)) != nullptr;
}

template <class T, class F>
bool TypeRegistry::RegisterDefinition(const char* name, F&& declare) {
  static_assert(std::is_base_of_v<Definition, T>, "definitions derive from engine::Definition");
  auto info = std::make_unique<TypeInfo>(name, TypeKind::Definition, std::type_index(typeid(T)));
  info->m_thrower = &ThrowTypedNull<T>;
  info->m_catcher = &CatchesTypedNull<T>;
  info->m_definitionInstance = [](Definition* d) -> void* { return static_cast<T*>(d); };
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->m_createDefinition = [] { return std::shared_ptr<Definition>(std::make_shared<T>()); };
  TypeBuilder<T> builder(*info);
  declare(builder);
  return Add(std::move(info)) != nullptr;
}

template <class T, class F>
bool TypeRegistry::RegisterStruct(const char* name, F&& declare) {
  auto info = std::make_unique<TypeInfo>(name, TypeKind::Struct, std::type_index(typeid(T)));
  info->m_thrower = &ThrowTypedNull<T>;
  info->m_catcher = &CatchesTypedNull<T>;
  TypeBuilder<T> builder(*info);
  declare(builder);
  return Add(std::move(info)) != nullptr;
}

template <class E>
bool TypeRegistry::RegisterEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
  static_assert(std::is_enum_v<E>);
  EnumInfo info;
  info.name = name;
  for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
  std::type_index type(typeid(E));
  if (m_enums.count(type) || m_enumNames.count(info.name)) {
    m_declarationErrors.push_back(std::string("enum '") + name + "' registered twice");
    return false;
  }
  m_enumNames.emplace(info.name, type);
  m_enums.emplace(type, std::move(info));
  return true;
}

}  // namespace engine

#define ENGINE_CONTENT_CAT2(a, b) a##b
#define ENGINE_CONTENT_CAT(a, b) ENGINE_CONTENT_CAT2(a, b)

// Each macro goes at file scope in the type's own .cpp, outside any namespace (qualify the type). The last
// argument is a callable taking engine::TypeBuilder<Type>&; it may name private members of a class that
// declares ENGINE_CONTENT_FRIEND(Type).
#define ENGINE_CONTENT_REGISTER_(Kind, Type, Name, ...)                                                 \
  template <>                                                                                           \
  struct engine::ContentRegistration<Type> {                                                            \
    static bool Register() { return ::engine::TypeRegistry::Instance().Kind<Type>(Name, __VA_ARGS__); } \
  };                                                                                                    \
  namespace {                                                                                           \
  [[maybe_unused]] const bool ENGINE_CONTENT_CAT(engineContentRegistered_, __COUNTER__) =               \
      ::engine::ContentRegistration<Type>::Register();                                                  \
  }

#define ENGINE_REGISTER_COMPONENT(Type, Name, ...) ENGINE_CONTENT_REGISTER_(RegisterComponent, Type, Name, __VA_ARGS__)
#define ENGINE_REGISTER_DEFINITION(Type, Name, ...) \
  ENGINE_CONTENT_REGISTER_(RegisterDefinition, Type, Name, __VA_ARGS__)
#define ENGINE_REGISTER_STRUCT(Type, Name, ...) ENGINE_CONTENT_REGISTER_(RegisterStruct, Type, Name, __VA_ARGS__)
#define ENGINE_REGISTER_ENUM(Type, Name, ...)                                                      \
  namespace {                                                                                      \
  [[maybe_unused]] const bool ENGINE_CONTENT_CAT(engineContentRegistered_, __COUNTER__) =          \
      ::engine::TypeRegistry::Instance().RegisterEnum<Type>(Name, __VA_ARGS__);                    \
  }
