#pragma once
// Internal to the physics module (included only by engine/physics .cpp files; pulls in Bullet).
//
// Turns Bullet's contact manifolds into touching episodes per collider pair. Bullet may report one pair
// through several manifolds and several points; they are folded into one key (the two collider handles),
// so each pair enters once per episode. An episode starts when some point of the pair comes within
// kTouchDistance and lasts while Bullet keeps any point for it (a little hysteresis, so resting contacts
// that jitter do not re-enter). Pairs of colliders on the same body never count. Events follow Bullet's
// report order, never handle values, so the same scene gives the same event order on every run.
//
// Cost: the pairs live in one open-addressed table that is kept from step to step (a pair Bullet keeps
// reporting is found, stamped and left alone; nothing is allocated or freed for it), and the sweep for
// ended pairs runs only in a step where some pair was not seen. Contact points are copied only for a pair
// that may begin touching in this step. A manifold between two objects asleep since the last step is not
// read again (bodies at rest cost a few comparisons each).
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine::physics_internal {

class PhysicsScene;
struct ColliderRecord;

struct ContactSample {
  Vector3 point{0};
  Vector3 normal{0};       // unit, from side b towards side a
  float separation = 0;
  float impulse = 0;       // along the normal, pushing a away from b
};

struct PhysicsEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  ObjectId a, b;           // colliders
  Vector3 velocityA{0}, velocityB{0};
  std::vector<ContactSample> contacts;  // collision enter only
};

class ContactTracker {
 public:
  static constexpr float kTouchDistance = 0.01f;  // metres: the gap at which a pair counts as touching

  // Compares this step's manifolds with the running episodes and appends enter and exit events.
  void Update(btDispatcher& dispatcher, const PhysicsScene& scene, std::vector<PhysicsEvent>& out);
  // A collider left the simulation: its episodes end without an exit event.
  void Forget(ObjectId collider);
  size_t episodeCount() const { return m_touching; }

 private:
  struct Key {
    ObjectId a, b;  // a < b
    bool operator==(const Key&) const = default;
  };
  // A pair Bullet reported: a touching episode, or a pair only near (kept so that it is found, not re-made,
  // while Bullet keeps reporting it).
  struct Entry {
    Key key;
    ObjectId a, b;            // as Bullet reported the pair when the entry was made
    uint64_t order = 0;       // when the episode began; exits of one step come in this order
    uint64_t seenUpdate = 0;  // the last Update that saw the pair
    int pending = -1;         // this Update's slot in m_pending, while the pair is not touching
    bool touching = false;
    bool trigger = false;
  };
  // A pair that was not touching before this Update, in the order Bullet reported it first.
  struct Pending {
    size_t entry = 0;
    Vector3 velocityA{0}, velocityB{0};  // of the bodies just before the step, sides as in the entry
    float minSeparation = 1e30f;
    int firstPoint = -1, lastPoint = -1;  // chain through m_points
  };
  struct PendingPoint {
    int next = -1;
    ContactSample sample;
  };

  static Key MakeKey(ObjectId x, ObjectId y);
  static size_t Hash(const Key& k);

  // What the last gathering of the manifold at one index of the dispatcher's list found. Bullet leaves a
  // manifold between two sleeping objects as it was, so while both sides stay asleep the one touching pair it
  // held is still touching: it is stamped seen without resolving its sides or looking it up.
  struct ManifoldMemo {
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    size_t entry = 0;
    Key key;
    bool onePair = false;  // every point of the manifold belonged to the pair `entry`
    bool asleep = false;   // both sides were asleep when it was gathered
  };
  bool SeeUnchanged(const ManifoldMemo& memo, const btPersistentManifold& manifold);
  void GatherManifold(const btPersistentManifold& manifold, const PhysicsScene& scene, ManifoldMemo& memo);
  // Finds the pair's entry or makes a not-yet-touching one; marks it seen in this Update.
  size_t See(const ColliderRecord& s0, const ColliderRecord& s1);
  void AddPendingPoint(Entry& entry, const ColliderRecord& s0, const btManifoldPoint& pt);
  void EmitEnters(std::vector<PhysicsEvent>& out);
  void SweepUnseen(std::vector<PhysicsEvent>& out);

  // The table: slots hold 1 + the entry's index (0 = empty), linear probing, at most half full.
  int FindSlot(const Key& key) const;  // -1 when absent
  void InsertSlot(const Key& key, size_t entry);
  void EraseSlot(const Key& key);
  void Grow();
  // Removes entry `i` (the last entry moves into its place).
  void RemoveEntry(size_t i);

  std::vector<Entry> m_entries;
  std::vector<uint32_t> m_slots;
  std::vector<Pending> m_pending;
  std::vector<PendingPoint> m_points;
  std::vector<Entry> m_exits;
  std::vector<ManifoldMemo> m_memos;  // by the manifold's index in the dispatcher's list
  uint64_t m_update = 0;    // Updates so far; entries seen in this one carry it
  size_t m_seen = 0;        // entries seen in this Update
  size_t m_touching = 0;
  uint64_t m_nextOrder = 0;
};

}  // namespace engine::physics_internal
