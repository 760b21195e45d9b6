#pragma once
// One hit zone of an actor: a body part of a character or the shootable part of a prop. Aiming picks zones,
// damage is computed per zone, and hits, effects and forces are applied to them.
//
// Set-up runs once when the zone's object is created (Awake): it warns about a missing definition (the zone
// then stays inert and is never offered), finds a character owner when none was named, caps the body's spin,
// remembers the authored poses of its loose parts and makes its own stopped instance of the hit effect.
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace Corvane::Dueling {

class ActorController;
class ShotTargetDefinition;

class ShotTarget : public engine::Component {
 public:
  enum class TargetVisibilityType : int32_t {
    Random = 0,      // offered; the aiming bar picks such zones at random to fill its markers
    AlwaysShow = 1,  // offered; always on the aiming bar
    NeverShow = 2,   // never offered: not among the owner's available targets, never hit by a blast
  };

  engine::AssetRef<ShotTargetDefinition> Definition;
  TargetVisibilityType Visibility = TargetVisibilityType::Random;
  engine::Ref<engine::Collider> Collider;               // the centre of its world bounds is the target position
  engine::Ref<engine::Rigidbody> Body;                  // receives hit forces; may be none
  std::vector<engine::Ref<engine::Rigidbody>> Parts;    // shards, fragments or marks; may be empty
  int ShotsToDisable = 99999;                           // hits the zone can take in one duel
  bool IsHiddenOnAimingBar = false;
  int ShotsReceived = 0;                                // hits taken in the current duel
  int MarkedShotCountToReceive = 0;                     // hits marked during aiming
  engine::Ref<ActorController> Owner;                   // named in content for props; found for characters
  std::vector<engine::Vector3> PartPositions;           // authored local pose of each part
  std::vector<engine::Quat> PartRotations;

  engine::ParticleEffect* ShotEffect() const;           // the zone's own instance of the hit effect, or null
  bool IsMarkedToBeDisabled() const { return MarkedShotCountToReceive >= ShotsToDisable; }

  void Awake() override;
  // Every part back as authored: kinematic, no gravity, authored local pose, no velocity. Showing the parts
  // again is the prop's choice.
  virtual void ResetParts();
  virtual engine::Vector3 GetTargetPosition() const;    // world centre of the collider's bounds
  virtual void SetShotEffectPosition(const engine::Vector3& position);

 protected:
  // Where the effect instance sits, given its template's own local position.
  virtual engine::Vector3 ShotEffectLocalPositionFor(const engine::Vector3& templateLocalPosition) const;

 private:
  void SetUp();
  engine::Ref<engine::ParticleEffect> m_shotEffect;
};

using TargetVisibilityType = ShotTarget::TargetVisibilityType;

// A cut-out dummy's zone: behaves as any zone.
class CutoutGuyShotTarget : public ShotTarget {};

// A target board's zone: its hit effect sits exactly at the configured offset (marks move it where they show).
class TargetBoardShotTarget : public ShotTarget {
 protected:
  engine::Vector3 ShotEffectLocalPositionFor(const engine::Vector3& templateLocalPosition) const override;
};

}  // namespace Corvane::Dueling
