#pragma once
// One ray cast result. The references are handles: a hit kept across frames reads null once the collider
// is destroyed.
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers (default on).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point{0};          // world position where the ray meets the surface
  Vector3 normal{0};         // unit surface normal at the point, facing the ray's origin side
  float distance = 0;        // metres from the ray's origin along its (normalised) direction
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, null for a static collider

  Transform* transform() const;  // the collider's transform, or nullptr once it is gone
};

}  // namespace engine
