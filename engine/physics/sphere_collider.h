#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Sphere; under a non-uniform scale the largest scale component sizes it.
class SphereCollider final : public Collider {
 public:
  Vector3 center() const { return m_center; }  // object space
  void SetCenter(const Vector3& value);
  float radius() const { return m_radius; }    // before the object's scale
  void SetRadius(float value);

  ColliderShape shape() const override;

 private:
  Vector3 m_center{0};
  float m_radius = 0.5f;
};

}  // namespace engine
