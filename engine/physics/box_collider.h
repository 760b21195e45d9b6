#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Box aligned with its object's axes.
class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return m_center; }  // object space
  void SetCenter(const Vector3& value);
  Vector3 size() const { return m_size; }      // object space, before the object's scale
  void SetSize(const Vector3& value);

  ColliderShape shape() const override;

 private:
  Vector3 m_center{0};
  Vector3 m_size{1};
};

}  // namespace engine
