#pragma once
// What a component receives when one of its colliders starts touching another (OnCollisionEnter). Built
// once per touching episode of a collider pair; references are handles, so a record kept past the call
// reads null once the other side is destroyed.
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0};          // world position, midway between the two surfaces
  Vector3 normal{0};         // unit, points from the other collider towards this one
  float separation = 0;      // metres; negative while the surfaces overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other collider's body; null for a static collider
  Vector3 relativeVelocity{0}; // other body's velocity minus this body's, just before the touching step (m/s)
  Vector3 impulse{0};          // total impulse the solver applied to this side at first contact (N*s)
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  GameObject* gameObject() const;  // the other collider's object, or nullptr once it is gone
  Transform* transform() const;
};

}  // namespace engine
