#pragma once
// Forwards the physical contacts of its object's colliders to calls bound in content, each receiving the
// contact record (a prop's landing handler, for instance):
//   { "type": "CollisionDetector",
//     "OnContactEvent": [{"target": "#", "operation": "OnGroundCollision", "argument": {"fromEvent": true}}] }
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/physics/collision.h"

namespace Corvane::Dueling {

class CollisionDetector : public engine::Component {
 public:
  using ContactEvent = engine::BoundEvent<const engine::Collision&>;
  ContactEvent OnContactEvent;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Corvane::Dueling
