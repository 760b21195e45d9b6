// Ray casts: Bullet's broadphase finds the objects whose boxes the ray crosses, then each collider's shape
// is intersected exactly. Layers are filtered on the collider's object.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {
namespace {

// Collects the objects whose boxes the ray crosses. Bullet's box test reads the inverse direction,
// signs and length from this base, so the constructor must fill them. From (0, 0, 0) to (0, 0,
// -10) the z inverse is -1 with sign 1, the other two axes get BT_LARGE_FLOAT in place of a
// division by zero, and m_lambda_max is 10.
struct Candidates final : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*> objects;
  Candidates(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

ColliderGeometry GeometryAt(const ColliderShape& shape, const btTransform& pose) {
  ColliderGeometry g;
  g.shape = shape;
  g.position = FromBt(pose.getOrigin());
  g.rotation = FromBt(pose.getRotation());
  return g;
}

}  // namespace

// Either output may be null; with both null only the return value tells of a hit. A miss leaves
// `closest` untouched, while `all` is emptied even when the arguments are refused.
bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
  if (all) all->clear();
  float len = glm::length(direction);
  // The comparisons are negated so that NaN is refused too. Summing the origin's components
  // catches a NaN or infinity in any of them. An infinite maxDistance is allowed.
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f) || !std::isfinite(origin.x + origin.y + origin.z))
    return false;
  Sync();
  if (m_colliders.empty()) return false;
  // Boxes are refreshed only when marked stale, so several casts in a row pay for it once.
  if (m_boxesStale) {
    m_world->updateAabbs();
    m_boxesStale = false;
  }
  Vector3 dir = direction / len;
  // An endless ray stops where the world's objects end, which keeps Bullet's ray arithmetic finite.
  btVector3 mn, mx;
  m_broadphase->getBroadphaseAabb(mn, mx);
  // Distance to the farthest corner of the world's bounds, plus a margin of 1; the bits of
  // `corner` pick max or min on each axis. With bounds from -10 to 10 on each axis and the origin
  // at the centre it is about 18.3, so an infinite ray is cut there and one of 5 stays 5.
  float reach = 1.0f;
  for (int corner = 0; corner < 8; ++corner) {
    btVector3 p((corner & 1) ? mx.x() : mn.x(), (corner & 2) ? mx.y() : mn.y(), (corner & 4) ? mx.z() : mn.z());
    reach = std::max(reach, (p - ToBt(origin)).length() + 1.0f);
  }
  float length = std::min(maxDistance, reach);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  Candidates candidates(from, to);
  m_broadphase->rayTest(from, to, candidates);

  bool any = false;
  float best = Mathf::Infinity;
  auto test = [&](const ColliderRecord& r, const btTransform& pose) {
    const Collider& c = *r.collider;
    // Layer 2 against a mask with bit 2 cleared gives 0 and is skipped. The shift needs a layer
    // from 0 to 31.
    if (!((layerMask >> c.gameObject().layer()) & 1u)) return;
    if (r.trigger && !hitTriggers) return;
    float distance;
    Vector3 normal;
    if (!collider_geometry::Raycast(GeometryAt(r.built, pose), origin, dir, maxDistance, distance, normal)) return;
    // When only the closest hit is wanted, a tie keeps the one found first.
    if (!all && distance >= best) return;
    RaycastHit hit;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Ref<Collider>(r.collider);
    hit.rigidbody = Ref<Rigidbody>(r.body ? r.body->rigidbody : nullptr);
    any = true;
    if (all) all->push_back(hit);
    if (distance < best) {
      best = distance;
      if (closest) *closest = hit;
    }
  };
  for (const btCollisionObject* object : candidates.objects) {
    const HandleSlot* h = Lookup(*object);
    if (!h) continue;
    if (h->kind == HandleKind::Collider) {
      test(*h->collider, object->getWorldTransform());
    } else {
      const BodyRecord& b = *h->body;
      if (!b.built) continue;
      // Solids are tested one by one, so the hit names a single collider of the body. The index
      // must pair each solid with its own child frame.
      for (size_t i = 0; i < b.solids.size(); ++i)
        test(*b.solids[i], object->getWorldTransform() * ChildFrame(b, i));
    }
  }
  if (all) std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return any;
}

}  // namespace engine::physics_internal
