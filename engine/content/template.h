#pragma once
// Object templates: trees of objects with their components' field values, read once from content and
// instantiated any number of times. A template file:
//
//   { "format": 1, "id": "templates/bottle", "type": "Template",
//     "root": { "name": "Bottle", "layer": 0, "active": true, "tag": "Untagged",
//               "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//               "components": [ { "type": "Spinner", "degreesPerSecond": 45, "enabled": true } ],
//               "children": [ { "name": "Neck", ... } ] } }
//
// An object may instead be made from another template: { "template": "@templates/cork", "name": "Cork",
// "position": [...], ... } takes that template's tree, overrides whatever of name, layer, active, tag and pose
// it gives, and adds its own "components" and "children".
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/math/math.h"

namespace engine {

class Template;
class Transform;
class World;

struct TemplateNode {
  struct ComponentSpec {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const ParsedObject> fields;  // null when they had errors (the tree is then never built)
    bool enabled = true;
    std::string jsonPath;
  };

  std::string name = "GameObject";
  int layer = 0;
  bool active = true;
  std::string tag = "Untagged";
  Vector3 position{0};
  Quat rotation = Quaternion::Identity();
  Vector3 scale{1};
  std::vector<ComponentSpec> components;
  std::vector<TemplateNode> children;
  std::string jsonPath;

  // Made from another template: which of the values above override that template's root.
  std::shared_ptr<const Template> source;
  bool hasName = false, hasLayer = false, hasActive = false, hasTag = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
};

class Template {
 public:
  Template(std::string id, std::string file) : m_id(std::move(id)), m_file(std::move(file)) {}

  const std::string& id() const { return m_id; }
  const std::string& file() const { return m_file; }
  const TemplateNode& root() const { return m_root; }
  // False until the loader has read the tree, and when the file had errors.
  bool loaded() const { return m_loaded; }

  // Builds the tree inside one instantiation batch: every field value (object references included, resolved
  // once the whole tree exists) is in place before any Awake. Returns the root, or nullptr when the template
  // is not loaded.
  GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
  GameObject* Instantiate(World& world, const Vector3& position, const Quat& rotation,
                          Transform* parent = nullptr) const;

  // For loaders. A tree with errors is kept (references into it are still checked) but never built.
  void SetRoot(TemplateNode root, bool usable);
  void SetUsable(bool usable) { m_loaded = usable; }
  void Unload();  // drops the tree

 private:
  std::string m_id;
  std::string m_file;
  TemplateNode m_root;
  bool m_loaded = false;
};

inline GameObject* Instantiate(const Template& t, World& world, Transform* parent = nullptr) {
  return t.Instantiate(world, parent);
}
inline GameObject* Instantiate(const Template& t, World& world, const Vector3& position, const Quat& rotation,
                               Transform* parent = nullptr) {
  return t.Instantiate(world, position, rotation, parent);
}
GameObject* Instantiate(const TemplateRef& t, World& world, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& t, World& world, const Vector3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// Builds a list of root objects (a scene) in one batch; references name a root first ("#Camera/Rig").
std::vector<GameObject*> InstantiateRoots(const std::vector<TemplateNode>& roots, World& world,
                                          const std::string& context);

}  // namespace engine
