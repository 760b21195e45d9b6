#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Capsule along one of its object's axes. `height` runs end to end, caps included; a height below twice
// the radius gives a sphere. The scale along the axis sizes the height, the larger of the other two the
// radius.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return m_center; }  // object space
  void SetCenter(const Vector3& value);
  float radius() const { return m_radius; }
  void SetRadius(float value);
  float height() const { return m_height; }
  void SetHeight(float value);
  int direction() const { return m_direction; }  // 0 X, 1 Y, 2 Z
  void SetDirection(int value);                  // outside 0..2 is an argument-out-of-range error

  ColliderShape shape() const override;

 private:
  Vector3 m_center{0};
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace engine
