#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/physics_scene.h"

namespace engine::physics_internal {
namespace {

bool Less(ObjectId x, ObjectId y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

}  // namespace

size_t ContactTracker::KeyHash::operator()(const Key& k) const {
  uint64_t h = (uint64_t(k.a.index) << 32 | k.a.generation) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t(k.b.index) << 32 | k.b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

ContactTracker::Key ContactTracker::MakeKey(ObjectId x, ObjectId y) { return Less(x, y) ? Key{x, y} : Key{y, x}; }

void ContactTracker::Forget(ObjectId collider) {
  for (auto it = m_episodes.begin(); it != m_episodes.end();) {
    if (it->first.a == collider || it->first.b == collider) it = m_episodes.erase(it);
    else ++it;
  }
}

void ContactTracker::Update(btDispatcher& dispatcher, const PhysicsScene& scene, std::vector<PhysicsEvent>& out) {
  Gather(dispatcher, scene);
  EmitEnters(out);
  EmitExits(out);
}

void ContactTracker::Gather(btDispatcher& dispatcher, const PhysicsScene& scene) {
  for (auto& entry : m_episodes) entry.second.seen = false;
  m_pending.clear();
  m_pendingIndex.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) GatherManifold(*dispatcher.getManifoldByIndexInternal(m), scene);
}

void ContactTracker::GatherManifold(const btPersistentManifold& manifold, const PhysicsScene& scene) {
  const btCollisionObject* o0 = manifold.getBody0();
  const btCollisionObject* o1 = manifold.getBody1();
  // Points of one manifold usually share their child indices; describe the sides once per change.
  int last0 = -2, last1 = -2;
  bool valid = false;
  PairSide s0, s1;
  Key key;
  Episode* running = nullptr;
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    const btManifoldPoint& pt = manifold.getContactPoint(p);
    if (pt.m_index0 != last0 || pt.m_index1 != last1) {
      last0 = pt.m_index0;
      last1 = pt.m_index1;
      valid = scene.DescribeSide(o0, pt.m_index0, s0) && scene.DescribeSide(o1, pt.m_index1, s1) &&
              !(s0.collider == s1.collider) && !(s0.body && s0.body == s1.body);
      if (!valid) continue;
      key = MakeKey(s0.collider, s1.collider);
      auto it = m_episodes.find(key);
      running = it == m_episodes.end() ? nullptr : &it->second;
    }
    if (!valid) continue;
    if (running) running->seen = true;
    else AddPendingPoint(key, s0, s1, pt);
  }
}

void ContactTracker::AddPendingPoint(const Key& key, const PairSide& s0, const PairSide& s1,
                                     const btManifoldPoint& pt) {
  auto [slot, added] = m_pendingIndex.try_emplace(key, m_pending.size());
  if (added) m_pending.emplace_back(key, Pending{s0, s1, s0.trigger || s1.trigger});
  Pending& pending = m_pending[slot->second].second;
  bool flipped = !(pending.a.collider == s0.collider);
  float separation = pt.getDistance();
  pending.minSeparation = std::min(pending.minSeparation, separation);
  // Bullet's normal points from body 1 towards body 0.
  Vector3 normal = FromBt(pt.m_normalWorldOnB);
  ContactSample sample;
  sample.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
  sample.normal = flipped ? -normal : normal;
  sample.separation = separation;
  sample.impulse = pt.m_appliedImpulse;
  pending.contacts.push_back(sample);
}

void ContactTracker::EmitEnters(std::vector<PhysicsEvent>& out) {
  for (auto& [key, pending] : m_pending) {
    if (pending.minSeparation > kTouchDistance) continue;
    m_episodes[key] = Episode{pending.a.collider, pending.b.collider, m_nextOrder++, pending.trigger, true};
    PhysicsEvent e;
    e.kind = pending.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter;
    e.a = pending.a.collider;
    e.b = pending.b.collider;
    e.velocityA = pending.a.velocity;
    e.velocityB = pending.b.velocity;
    if (!pending.trigger) e.contacts = std::move(pending.contacts);
    out.push_back(std::move(e));
  }
}

void ContactTracker::EmitExits(std::vector<PhysicsEvent>& out) {
  std::vector<Episode> exits;
  for (auto it = m_episodes.begin(); it != m_episodes.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (it->second.trigger) exits.push_back(it->second);
    it = m_episodes.erase(it);
  }
  // The map's order follows hash values; the promise is the order the episodes began in.
  std::sort(exits.begin(), exits.end(), [](const Episode& x, const Episode& y) { return x.order < y.order; });
  for (const Episode& ended : exits) {
    PhysicsEvent e;
    e.kind = PhysicsEvent::Kind::TriggerExit;
    e.a = ended.a;
    e.b = ended.b;
    out.push_back(std::move(e));
  }
}

}  // namespace engine::physics_internal
