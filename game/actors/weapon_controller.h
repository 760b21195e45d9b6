#pragma once
// A gun: a magazine of bullets, the shots aimed during the duel (one per bullet) and their firing in order during
// the shootout. Firing decides at once: a shot at a zone that can still take hits is a hit and is applied to the
// zone's owner immediately, its trail leaving at the next physics step; anything else is a miss (a sound, no
// trail). There is no random roll: aiming already settled which shots hit.
//
// Invariant from a reset until the next ResetTargets, with C the magazine capacity:
//   -1 <= maxTargetIndex <= C - 1,  0 <= currentTargetIndex <= maxTargetIndex + 1,  BulletCount = C - current.
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/actors/shot_aiming_data.h"

namespace engine {
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace Corvane::Dueling {

class BulletController;
class CharacterController;
class WeaponDefinition;

class WeaponController : public engine::Component {
 public:
  static constexpr float TRAIL_SHORTFALL = 1.5f;  // world units the trail stops before the zone
  static constexpr float TRAIL_JITTER = 0.05f;    // world units of random offset of the trail's end

  engine::Ref<engine::Rigidbody> Body;                      // free only while the gun is dropped
  engine::Ref<engine::GameObject> BulletSpawnPosition;      // the muzzle: bullets park and trails start here
  std::vector<engine::Ref<BulletController>> Bullets;       // one per magazine slot
  int BulletCount = 0;                                      // bullets left
  engine::AssetRef<WeaponDefinition> Definition;
  std::vector<engine::Ref<engine::ParticleEffect>> FiringVfx;  // one muzzle effect per slot

  const std::vector<ShotAimingDataPtr>& AimedTargets() const { return m_aimedTargets; }
  CharacterController* Owner() const;
  int CurrentTargetIndex() const { return _currentTargetIndex; }  // the next shot to fire
  int MaxTargetIndex() const { return _maxTargetIndex; }          // the last aimed shot; -1 when none

  bool HasTargets() const { return _maxTargetIndex >= 0 && _maxTargetIndex >= _currentTargetIndex; }
  int CurrentTargetCount() const { return _maxTargetIndex - _currentTargetIndex; }
  int UnassignedTargetCount() const;  // aimed shots still allowed
  bool CanAddTargets() const;
  int RemainingBulletCount() const { return BulletCount; }
  ShotAimingDataPtr CurrentAimedTarget() const;

  void Initialize(engine::AssetRef<WeaponDefinition> definition);
  void Reset();
  void Reload();
  void ResetTargets();
  // Logs "Cannot register targets more than the magazine capacity" and drops the shot when full.
  void AddTarget(ShotAimingDataPtr aimedTarget);
  // No pending shot holds a zone (no pending shot at all counts too).
  bool DoAllTargetsMiss() const;
  void FireAtNextTarget();
  void FireAt(const ShotAimingDataPtr& aimedTarget);
  void SetOwner(CharacterController* owner);
  void Destroy();

  // Repeat-avoiding choice: index 0 unless it was the last one used and there is more than one clip, then a
  // uniform draw until it differs.
  static int ChooseSoundIndex(int clipCount, int lastUsedIndex);

  void FixedUpdate() override;  // sends the trail of a hit taken at an earlier step
  // Bullets, their trails and the muzzle effects are separate objects; they go with the gun.
  void OnDestroy() override;

 private:
  void SendTrail();

  std::vector<ShotAimingDataPtr> m_aimedTargets;
  engine::Ref<CharacterController> m_owner;
  int _lastUsedHitSfxIndex = -1;
  int _lastUsedMissSfxIndex = -1;
  int _currentTargetIndex = 0;
  int _maxTargetIndex = -1;
  bool _fireBulletNow = false;
};

}  // namespace Corvane::Dueling
