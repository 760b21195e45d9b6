#pragma once
// Internal to the physics module (included only by engine/physics .cpp files; pulls in Bullet).
//
// Turns Bullet's contact manifolds into touching episodes per collider pair. Bullet may report one pair
// through several manifolds and several points; they are folded into one key (the two collider handles),
// so each pair enters once per episode. An episode starts when some point of the pair comes within
// kTouchDistance and lasts while Bullet keeps any point for it (a little hysteresis, so resting contacts
// that jitter do not re-enter). Pairs of colliders on the same body never count. Events follow Bullet's
// report order, never handle values, so the same scene gives the same event order on every run.
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine::physics_internal {

class PhysicsScene;

// One side of a touching pair as the scene describes it.
struct PairSide {
  ObjectId collider;
  ObjectId body;           // null for a static collider
  bool trigger = false;
  Vector3 velocity{0};     // of the body just before the step
};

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
  size_t episodeCount() const { return m_episodes.size(); }

 private:
  struct Key {
    ObjectId a, b;  // a < b
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Episode {
    ObjectId a, b;        // as Bullet first reported the pair
    uint64_t order = 0;   // when it began; exits of one step come in this order
    bool trigger = false;
    bool seen = false;
  };
  struct Pending {
    PairSide a, b;         // as Bullet first reported the pair this step
    bool trigger = false;
    float minSeparation = 1e30f;
    std::vector<ContactSample> contacts;
  };
  static Key MakeKey(ObjectId x, ObjectId y);

  // The three steps of Update: which pairs touch (marks running episodes, collects new pairs), the enters of
  // new pairs in Bullet's report order, the exits of episodes not seen, in the order they began.
  void Gather(btDispatcher& dispatcher, const PhysicsScene& scene);
  void GatherManifold(const btPersistentManifold& manifold, const PhysicsScene& scene);
  void AddPendingPoint(const Key& key, const PairSide& s0, const PairSide& s1, const btManifoldPoint& pt);
  void EmitEnters(std::vector<PhysicsEvent>& out);
  void EmitExits(std::vector<PhysicsEvent>& out);

  std::unordered_map<Key, Episode, KeyHash> m_episodes;
  // New pairs of this step in the order Bullet reported them, so events come in a stable, natural order.
  std::vector<std::pair<Key, Pending>> m_pending;
  std::unordered_map<Key, size_t, KeyHash> m_pendingIndex;
  uint64_t m_nextOrder = 0;
};

}  // namespace engine::physics_internal
