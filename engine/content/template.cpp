/*
 * Turns parsed template nodes into live objects in a world. Inside one batch, a Builder walks the
 * nodes, creating objects, writing their plain field values and queuing components that hold
 * object references; a second pass then writes those references through the Scope each was queued
 * with. A nested template gets a Scope of its own, so its references start at its own root. A
 * Scope's root or root list must therefore be set before the second pass. The TemplateRef
 * functions put a null check in front of Template.
 */
#include "engine/content/template.h"

#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Nested templates deeper than this are a cycle the loader already reported; stop instead of recursing on.
constexpr int kMaxTemplateNesting = 32;

// Where object references of one template instance (or of a scene) are resolved.
class Scope final : public ApplyContext {
 public:
  GameObject* root = nullptr;                       // template instance
  const std::vector<GameObject*>* roots = nullptr;  // scene: references start with a root's name
  std::string context;

  // In a scene, "Camera/Rig" is cut at the first slash: "Camera" picks the root and
  // Transform::Find gets "Rig". The first non-null root of that name decides, so a missing child
  // gives null without trying a later root of the same name.
  GameObject* FindObject(std::string_view path) const override {
    if (roots) {
      size_t slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      for (GameObject* r : *roots) {
        if (!r || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
      }
      return nullptr;
    }
    if (!root) return nullptr;
    if (path.empty()) return root;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  void Unresolved(const ObjectRefSpec& refSpec, const std::string& expected) const override {
    Log::Error(context + ": reference '" + refSpec.text + "' does not name a " + expected + " in the built tree");
  }
};

class Builder {
 public:
  Builder(World& world, std::string context) : m_world(world), m_context(std::move(context)) {}

  Scope& NewScope(std::string context) {
    Scope& s = m_scopes.emplace_back();
    s.context = std::move(context);
    return s;
  }

  // Recurses over two things: the source template's root, which raises `nesting`, and the
  // children, which do not. A null result means the nested template could not be built; this
  // node's own components and children are then skipped as well, while its parent carries on.
  GameObject* Build(const TemplateNode& node, Transform* parent, Scope& scope, int nesting) {
    GameObject* go = nullptr;
    if (node.source) {
      if (nesting >= kMaxTemplateNesting || !node.source->loaded()) {
        Log::Error(m_context + ": cannot instantiate template '" + node.source->id() + "' at " + node.jsonPath +
                   (node.source->loaded() ? " (templates nested too deep)" : " (it did not load)"));
        return nullptr;
      }
      // The nested tree's components are queued with `inner`, whereas components this node adds
      // itself use `scope`, the one the node was written in.
      Scope& inner = NewScope("template '" + node.source->id() + "'");
      go = Build(node.source->root(), parent, inner, nesting + 1);
      if (!go) return nullptr;
      inner.root = go;
      ApplyOverrides(node, *go);
    } else {
      go = m_world.CreateGameObject(node.name, parent);
      go->SetLayer(node.layer);
      go->SetTag(node.tag);
      if (!node.active) go->SetActive(false);  // before components, so none wakes while it is inactive
      Transform& t = go->transform();
      t.SetLocalPosition(node.position);
      t.SetLocalRotation(node.rotation);
      t.SetLocalScale(node.scale);
    }
    // For a node with a source these are appended to what the nested template already created.
    for (const auto& component : node.components) AddComponent(*go, component, scope);
    for (const auto& child : node.children) Build(child, &go->transform(), scope, nesting);
    return go;
  }

  // Object references need the whole tree; they are written after it exists and before the batch closes.
  void ResolveLate() {
    for (const Late& late : m_lates) {
      // `instance` is a raw pointer, so a component destroyed since it was queued is detected by
      // id and skipped.
      if (!Object::IsAlive(late.owner)) continue;
      GuardedCall(m_context + ": setting references of " + late.typeName,
                  [&] { late.fields->ApplyLate(late.instance, *late.scope); });
    }
    m_lates.clear();
  }

 private:
  // Borrows its pointers: `fields` is owned by the node's ComponentSpec, so the nodes must stay
  // unchanged until ResolveLate has run.
  struct Late {
    const ParsedObject* fields;
    void* instance;
    ObjectId owner;
    const Scope* scope;
    std::string typeName;
  };

  // Tests the has flags because an absent key leaves a default in the node: with no "layer" given,
  // node.layer is 0, and copying it would reset a template root built on layer 5.
  static void ApplyOverrides(const TemplateNode& node, GameObject& go) {
    if (node.hasName) go.SetName(node.name);
    if (node.hasLayer) go.SetLayer(node.layer);
    if (node.hasTag) go.SetTag(node.tag);
    if (node.hasActive) go.SetActive(node.active);
    Transform& t = go.transform();
    if (node.hasPosition) t.SetLocalPosition(node.position);
    if (node.hasRotation) t.SetLocalRotation(node.rotation);
    if (node.hasScale) t.SetLocalScale(node.scale);
  }

  void AddComponent(GameObject& go, const TemplateNode::ComponentSpec& component, Scope& scope) {
    if (!component.fields) return;  // its errors were reported at load
    std::unique_ptr<Component> made = component.type->CreateComponent();
    if (!made) {
      Log::Error(m_context + ": component type " + component.type->name() + " cannot be created (" + component.jsonPath + ")");
      return;
    }
    Component* c = go.AddComponent(std::move(made));
    void* instance = component.type->InstanceOf(c);
    GuardedCall(m_context + ": setting fields of " + component.type->name() + " (" + component.jsonPath + ")",
                [&] { component.fields->ApplyEarly(instance); });
    if (!component.enabled) c->SetEnabled(false);
    if (component.fields->HasLate()) m_lates.push_back({component.fields.get(), instance, c->Id(), &scope, component.type->name()});
  }

  World& m_world;
  std::string m_context;
  std::deque<Scope> m_scopes;  // stable addresses: lates point into it
  std::vector<Late> m_lates;
};

// Closes the batch even when building throws, so the world never stays in batch mode.
class BatchGuard {
 public:
  explicit BatchGuard(World& w) : m_world(w) { m_world.BeginBatch(); }
  ~BatchGuard() { m_world.EndBatch(); }
  BatchGuard(const BatchGuard&) = delete;
  BatchGuard& operator=(const BatchGuard&) = delete;

 private:
  World& m_world;
};

// `position` and `rotation` must be both null or both set, since only `position` is tested before
// the two are dereferenced.
GameObject* InstantiateTree(const Template& t, World& world, Transform* parent, const Vector3* position,
                            const Quat* rotation) {
  if (!t.loaded()) {
    Log::Error("cannot instantiate template '" + t.id() + "': it did not load");
    return nullptr;
  }
  BatchGuard batch(world);
  Builder builder(world, "template '" + t.id() + "'");
  GameObject* root = nullptr;
  GuardedCall("instantiating template '" + t.id() + "'", [&] {
    Scope& scope = builder.NewScope("template '" + t.id() + "'");
    root = builder.Build(t.root(), parent, scope, 0);
    // Needed before ResolveLate, or references from this template's own components would find no
    // root.
    scope.root = root;
    // Replaces the local pose taken from the template with a world pose; without a position the
    // local pose stays.
    if (root && position) root->transform().SetPositionAndRotation(*position, *rotation);
    builder.ResolveLate();
  });
  return root;
}

}  // namespace

void Template::SetRoot(TemplateNode root, bool usable) {
  m_root = std::move(root);
  m_loaded = usable;
}

// TemplateRefs to this template stay non-null; instantiating one logs an error and returns null
// until a loader makes the template usable again.
void Template::Unload() {
  m_root = TemplateNode{};
  m_loaded = false;
}

GameObject* Template::Instantiate(World& world, Transform* parent) const {
  return InstantiateTree(*this, world, parent, nullptr, nullptr);
}

GameObject* Template::Instantiate(World& world, const Vector3& position, const Quat& rotation,
                                  Transform* parent) const {
  return InstantiateTree(*this, world, parent, &position, &rotation);
}

// A root that cannot be built leaves a null entry, so results keep the order and positions of
// `roots`; callers must expect nulls.
std::vector<GameObject*> InstantiateRoots(const std::vector<TemplateNode>& roots, World& world,
                                          const std::string& context) {
  std::vector<GameObject*> built;
  BatchGuard batch(world);
  Builder builder(world, context);
  GuardedCall("instantiating " + context, [&] {
    Scope& scope = builder.NewScope(context);
    // The scope points to the vector and holds no copy, so the reference pass sees the roots
    // pushed by the loop below.
    scope.roots = &built;
    for (const TemplateNode& node : roots) built.push_back(builder.Build(node, nullptr, scope, 0));
    builder.ResolveLate();
  });
  return built;
}

// ---- TemplateRef ----

const std::string& TemplateRef::id() const {
  static const std::string kNone;
  return m_template ? m_template->id() : kNone;
}

GameObject* TemplateRef::Instantiate(World& world, Transform* parent) const {
  if (!m_template) {
    Log::Error("cannot instantiate a template reference that is not set");
    return nullptr;
  }
  return m_template->Instantiate(world, parent);
}

GameObject* TemplateRef::Instantiate(World& world, const Vector3& position, const Quat& rotation,
                                     Transform* parent) const {
  if (!m_template) {
    Log::Error("cannot instantiate a template reference that is not set");
    return nullptr;
  }
  return m_template->Instantiate(world, position, rotation, parent);
}

GameObject* Instantiate(const TemplateRef& t, World& world, Transform* parent) { return t.Instantiate(world, parent); }

GameObject* Instantiate(const TemplateRef& t, World& world, const Vector3& position, const Quat& rotation,
                        Transform* parent) {
  return t.Instantiate(world, position, rotation, parent);
}

}  // namespace engine
