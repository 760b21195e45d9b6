// Delivery of trigger and collision events to the components of both sides.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/operations.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {
namespace {

// A collider still in the simulation; events for one that left meanwhile are dropped.
Collider* Live(ObjectId id) {
  // Resolve can give null, so a stale id is tested here and not dereferenced. The cast itself is
  // unchecked: pass only ids of colliders.
  auto* c = static_cast<Collider*>(Object::Resolve(id));
  return c && c->isSimulated() ? c : nullptr;
}

// Components on the collider's object, then on its body's object when that is another one. Disabled
// components are included: they may enable themselves in response.
std::vector<ObjectId> Receivers(const Collider& self) {
  // Ids, not pointers, are collected because a hook may destroy components or change the list
  // while Notify is still walking the result.
  std::vector<ObjectId> ids;
  auto add = [&](const GameObject& go) {
    for (auto& comp : go.components())
      if (comp.get() != &go.transform()) ids.push_back(comp->Id());
  };
  add(self.gameObject());
  // Without the object comparison, a collider on the same object as its body would have its
  // components notified twice.
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) add(rb->gameObject());
  return ids;
}

// Runs fn on the components of self's side. The receiver list is taken once, so a component added
// by a hook misses this event.
template <class Fn>
void Notify(ObjectId selfId, ObjectId otherId, const char* hook, Fn&& fn) {
  Collider* self = Live(selfId);
  if (!self) return;
  for (ObjectId id : Receivers(*self)) {
    auto* comp = static_cast<Component*>(Object::Resolve(id));
    Collider* other = Live(otherId);
    // Both colliders are looked up again before each call, as the previous hook may have destroyed
    // or disabled either. That ends the delivery, while a destroyed component skips only itself.
    if (!Live(selfId) || !other) return;
    if (!comp) continue;
    GuardedCall(hook, *comp, [&] { fn(*comp, *other); });
  }
}

// Builds the collision as self sees it. With A moving at (3, 0, 0) and B at rest, A gets relative
// velocity (-3, 0, 0) and B gets (3, 0, 0). Normals flip likewise: two samples with normal (0, 1,
// 0) and impulses 2 and 3 sum to (0, 5, 0) for A and (0, -5, 0) for B.
Collision MakeCollision(const PhysicsEvent& e, Collider& self, Collider& other, bool sideA) {
  Collision c;
  c.collider = Ref<Collider>(&other);
  c.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
  c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  float sign = sideA ? 1.0f : -1.0f;
  for (const ContactSample& s : e.contacts) {
    ContactPoint p;
    p.point = s.point;
    p.normal = s.normal * sign;
    p.separation = s.separation;
    p.thisCollider = Ref<Collider>(&self);
    p.otherCollider = Ref<Collider>(&other);
    c.impulse += p.normal * s.impulse;
    c.contacts.push_back(p);
  }
  return c;
}

}  // namespace

void PhysicsScene::Deliver(const PhysicsEvent& e) {
  switch (e.kind) {
    case PhysicsEvent::Kind::TriggerEnter:
    case PhysicsEvent::Kind::TriggerExit: {
      bool enter = e.kind == PhysicsEvent::Kind::TriggerEnter;
      const char* hook = enter ? "OnTriggerEnter" : "OnTriggerExit";
      auto call = [enter](Component& comp, Collider& other) {
        if (enter) comp.OnTriggerEnter(other);
        else comp.OnTriggerExit(other);
      };
      Notify(e.a, e.b, hook, call);
      // Side B is told after all of side A, and hears nothing if A's hooks took either collider
      // out.
      Notify(e.b, e.a, hook, call);
      break;
    }
    case PhysicsEvent::Kind::CollisionEnter: {
      Collider* a = Live(e.a);
      Collider* b = Live(e.b);
      if (!a || !b) return;
      // Both views are built before any hook runs, so what A's components do cannot alter what B's
      // are told.
      Collision forA = MakeCollision(e, *a, *b, true);
      Collision forB = MakeCollision(e, *b, *a, false);
      Notify(e.a, e.b, "OnCollisionEnter", [&](Component& comp, Collider&) { comp.OnCollisionEnter(forA); });
      Notify(e.b, e.a, "OnCollisionEnter", [&](Component& comp, Collider&) { comp.OnCollisionEnter(forB); });
      break;
    }
  }
}

}  // namespace engine::physics_internal

// The variable exists only so that its initialiser makes this call during static initialisation.
[[maybe_unused]] static const bool COLLISION_ARGUMENT_NAME =
    engine::Operations::NameArgumentType(typeid(engine::Collision), "a collision");
