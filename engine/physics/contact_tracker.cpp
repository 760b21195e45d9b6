#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/physics_scene.h"

namespace engine::physics_internal {
namespace {

bool Less(ObjectId x, ObjectId y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

Vector3 VelocityOf(const ColliderRecord& side) { return side.body ? FromBt(side.body->preStepVelocity) : Vector3(0); }

}  // namespace

size_t ContactTracker::Hash(const Key& k) {
  uint64_t h = (uint64_t(k.a.index) << 32 | k.a.generation) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t(k.b.index) << 32 | k.b.generation) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  // The table takes the low bits: mix the high ones down.
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<size_t>(h);
}

ContactTracker::Key ContactTracker::MakeKey(ObjectId x, ObjectId y) { return Less(x, y) ? Key{x, y} : Key{y, x}; }

// ---- the table ----

int ContactTracker::FindSlot(const Key& key) const {
  if (m_slots.empty()) return -1;
  const size_t mask = m_slots.size() - 1;
  for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
    uint32_t s = m_slots[i];
    if (s == 0) return -1;
    if (m_entries[s - 1].key == key) return static_cast<int>(i);
  }
}

void ContactTracker::InsertSlot(const Key& key, size_t entry) {
  const size_t mask = m_slots.size() - 1;
  size_t i = Hash(key) & mask;
  while (m_slots[i] != 0) i = (i + 1) & mask;
  m_slots[i] = static_cast<uint32_t>(entry + 1);
}

void ContactTracker::Grow() {
  size_t capacity = std::max<size_t>(16, m_slots.size());
  while ((m_entries.size() + 1) * 2 > capacity) capacity *= 2;
  m_slots.assign(capacity, 0);
  for (size_t i = 0; i < m_entries.size(); ++i) InsertSlot(m_entries[i].key, i);
}

void ContactTracker::EraseSlot(const Key& key) {
  int found = FindSlot(key);
  if (found < 0) return;
  // Backward-shift deletion: later members of the probe run move up, so no run is broken by a hole.
  const size_t mask = m_slots.size() - 1;
  size_t hole = static_cast<size_t>(found);
  for (size_t j = (hole + 1) & mask; m_slots[j] != 0; j = (j + 1) & mask) {
    size_t home = Hash(m_entries[m_slots[j] - 1].key) & mask;
    bool staysPut = hole < j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (staysPut) continue;
    m_slots[hole] = m_slots[j];
    hole = j;
  }
  m_slots[hole] = 0;
}

void ContactTracker::RemoveEntry(size_t i) {
  EraseSlot(m_entries[i].key);
  size_t last = m_entries.size() - 1;
  if (i != last) {
    m_entries[i] = m_entries[last];
    m_slots[static_cast<size_t>(FindSlot(m_entries[i].key))] = static_cast<uint32_t>(i + 1);
  }
  m_entries.pop_back();
}

// ---- steps ----

void ContactTracker::Forget(ObjectId collider) {
  for (size_t i = 0; i < m_entries.size();) {
    const Entry& e = m_entries[i];
    if (!(e.key.a == collider) && !(e.key.b == collider)) {
      ++i;
      continue;
    }
    if (e.touching) --m_touching;
    RemoveEntry(i);
  }
}

void ContactTracker::Update(btDispatcher& dispatcher, const PhysicsScene& scene, std::vector<PhysicsEvent>& out) {
  ++m_update;
  m_seen = 0;
  m_pending.clear();
  m_points.clear();
  int manifolds = dispatcher.getNumManifolds();
  m_memos.resize(static_cast<size_t>(std::max(manifolds, 0)));
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    ManifoldMemo& memo = m_memos[static_cast<size_t>(m)];
    if (!SeeUnchanged(memo, manifold)) GatherManifold(manifold, scene, memo);
  }
  EmitEnters(out);
  SweepUnseen(out);
}

bool ContactTracker::SeeUnchanged(const ManifoldMemo& memo, const btPersistentManifold& manifold) {
  const btCollisionObject* o0 = manifold.getBody0();
  const btCollisionObject* o1 = manifold.getBody1();
  // Asleep at the last gathering and now: Bullet did not update the manifold in between (an object that
  // fell asleep at the end of this step had its manifold updated in it, and is gathered once more).
  if (!memo.onePair || !memo.asleep || memo.manifold != &manifold || memo.body0 != o0 || memo.body1 != o1 ||
      o0->isActive() || o1->isActive() || memo.entry >= m_entries.size())
    return false;
  Entry& e = m_entries[memo.entry];
  if (!(e.key == memo.key) || !e.touching) return false;
  if (e.seenUpdate != m_update) {
    e.seenUpdate = m_update;
    ++m_seen;
    e.pending = -1;
  }
  return true;
}

void ContactTracker::GatherManifold(const btPersistentManifold& manifold, const PhysicsScene& scene,
                                    ManifoldMemo& memo) {
  const btCollisionObject& o0 = *manifold.getBody0();
  const btCollisionObject& o1 = *manifold.getBody1();
  memo = ManifoldMemo{&manifold, &o0, &o1};
  memo.asleep = !o0.isActive() && !o1.isActive();
  // Bullet keeps a point whose normal lies along the way one side went, however far it went (it reads as a
  // deeper overlap), until its broadphase drops the pair, which it does only a little at a time and only in
  // steps where something moves: a zone that jumped away would never be left. Boxes that no longer meet
  // (they include the contact margin) cannot touch.
  const btBroadphaseProxy* p0 = o0.getBroadphaseHandle();
  const btBroadphaseProxy* p1 = o1.getBroadphaseHandle();
  if (p0 && p1 && !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) return;
  // Points of one manifold usually share their child indices; resolve the sides once per change.
  int last0 = -2, last1 = -2;
  const ColliderRecord* s0 = nullptr;
  const ColliderRecord* s1 = nullptr;
  size_t entry = 0;
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    const btManifoldPoint& pt = manifold.getContactPoint(p);
    if (pt.m_index0 != last0 || pt.m_index1 != last1) {
      last0 = pt.m_index0;
      last1 = pt.m_index1;
      s0 = scene.ResolveSide(o0, pt.m_index0);
      s1 = scene.ResolveSide(o1, pt.m_index1);
      if (s0 && s1 && (s0 == s1 || (s0->body && s0->body == s1->body))) s0 = nullptr;
      if (s0 && s1) {
        entry = See(*s0, *s1);
        if (p == 0) {
          memo.entry = entry;
          memo.key = m_entries[entry].key;
          memo.onePair = true;
        } else if (entry != memo.entry) {
          memo.onePair = false;
        }
      } else {
        memo.onePair = false;
      }
    }
    if (!s0 || !s1) continue;
    Entry& e = m_entries[entry];
    if (!e.touching) AddPendingPoint(e, *s0, pt);
  }
}

size_t ContactTracker::See(const ColliderRecord& s0, const ColliderRecord& s1) {
  Key key = MakeKey(s0.id, s1.id);
  int slot = FindSlot(key);
  size_t i;
  if (slot >= 0) {
    i = m_slots[static_cast<size_t>(slot)] - 1;
  } else {
    if ((m_entries.size() + 1) * 2 > m_slots.size()) Grow();
    i = m_entries.size();
    m_entries.push_back(Entry{key});
    InsertSlot(key, i);
  }
  Entry& e = m_entries[i];
  if (e.seenUpdate == m_update) return i;
  e.seenUpdate = m_update;
  ++m_seen;
  e.pending = -1;
  if (!e.touching) {
    // Sides and kind as Bullet reports the pair in the step it may begin touching.
    e.a = s0.id;
    e.b = s1.id;
    e.trigger = s0.trigger || s1.trigger;
    e.pending = static_cast<int>(m_pending.size());
    m_pending.push_back(Pending{i, VelocityOf(s0), VelocityOf(s1)});
  }
  return i;
}

void ContactTracker::AddPendingPoint(Entry& entry, const ColliderRecord& s0, const btManifoldPoint& pt) {
  Pending& pending = m_pending[static_cast<size_t>(entry.pending)];
  float separation = pt.getDistance();
  pending.minSeparation = std::min(pending.minSeparation, separation);
  if (entry.trigger) return;  // a trigger's enter carries no contacts
  bool flipped = !(entry.a == s0.id);
  // Bullet's normal points from body 1 towards body 0.
  Vector3 normal = FromBt(pt.m_normalWorldOnB);
  PendingPoint point;
  point.sample.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
  point.sample.normal = flipped ? -normal : normal;
  point.sample.separation = separation;
  point.sample.impulse = pt.m_appliedImpulse;
  int index = static_cast<int>(m_points.size());
  m_points.push_back(point);
  if (pending.lastPoint >= 0) m_points[static_cast<size_t>(pending.lastPoint)].next = index;
  else pending.firstPoint = index;
  pending.lastPoint = index;
}

void ContactTracker::EmitEnters(std::vector<PhysicsEvent>& out) {
  for (const Pending& pending : m_pending) {
    if (pending.minSeparation > kTouchDistance) continue;  // only near: stays in the table, not an episode
    Entry& e = m_entries[pending.entry];
    e.touching = true;
    e.order = m_nextOrder++;
    ++m_touching;
    PhysicsEvent event;
    event.kind = e.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter;
    event.a = e.a;
    event.b = e.b;
    event.velocityA = pending.velocityA;
    event.velocityB = pending.velocityB;
    for (int p = pending.firstPoint; p >= 0; p = m_points[static_cast<size_t>(p)].next)
      event.contacts.push_back(m_points[static_cast<size_t>(p)].sample);
    out.push_back(std::move(event));
  }
}

void ContactTracker::SweepUnseen(std::vector<PhysicsEvent>& out) {
  if (m_seen == m_entries.size()) return;  // every pair still reported: nothing ended
  m_exits.clear();
  for (size_t i = 0; i < m_entries.size();) {
    const Entry& e = m_entries[i];
    if (e.seenUpdate == m_update) {
      ++i;
      continue;
    }
    if (e.touching) {
      --m_touching;
      if (e.trigger) m_exits.push_back(e);
    }
    RemoveEntry(i);
  }
  // The table's order follows hash values; the promise is the order the episodes began in.
  std::sort(m_exits.begin(), m_exits.end(), [](const Entry& x, const Entry& y) { return x.order < y.order; });
  for (const Entry& ended : m_exits) {
    PhysicsEvent e;
    e.kind = PhysicsEvent::Kind::TriggerExit;
    e.a = ended.a;
    e.b = ended.b;
    out.push_back(std::move(e));
  }
}

}  // namespace engine::physics_internal
