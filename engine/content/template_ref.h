#pragma once
// A field's reference to an object template ("@templates/bottle"): what a definition's `Create` or a spawner
// instantiates. Null when the content left it out.
#include <memory>
#include <string>

#include "engine/math/math.h"

namespace engine {

class GameObject;
class Template;
class Transform;
class World;

class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const Template> target) : m_template(std::move(target)) {}

  explicit operator bool() const { return m_template != nullptr; }
  const Template* get() const { return m_template.get(); }
  const std::shared_ptr<const Template>& shared() const { return m_template; }
  const std::string& id() const;  // "" when null

  // The root keeps the template's local pose under `parent` (or at the world root).
  GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
  // The root is placed at this world position and rotation.
  GameObject* Instantiate(World& world, const Vector3& position, const Quat& rotation,
                          Transform* parent = nullptr) const;

  bool operator==(const TemplateRef& other) const { return m_template == other.m_template; }

 private:
  std::shared_ptr<const Template> m_template;
};

}  // namespace engine
