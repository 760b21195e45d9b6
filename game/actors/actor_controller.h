#pragma once
// Base of everything in a duel that can be shot: the player, the gang's members and the props. It holds health,
// the damage aiming has already promised (marked damage), the hit zones aiming may pick, and the gang, and it
// performs the common part of taking a hit.
//
// Damage reaches an actor twice: MarkDamage while the duel is planned (health unchanged), then GetHitAtTarget
// in the shootout, which computes the same damage through the one damage rule and lowers health.
#include <limits>
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/actors/shot_aiming_data.h"

namespace engine {
class Rigidbody;
}
namespace Corvane::Controlling::Core {
class CameraParameterProvider;
}

namespace Corvane::Dueling {

class ActorDefinition;
class ActorGang;
class BulletController;
class ShotTarget;

class ActorController : public engine::Component {
 public:
  static constexpr float INVINCIBLE_HEALTH = std::numeric_limits<float>::max();  // 3.4028235e38

  engine::Ref<Controlling::Core::CameraParameterProvider> CameraParameterProvider;  // camera framing anchor
  float Height = 0.0f;                                   // world units; framing and gang layout
  engine::AssetRef<ActorDefinition> Definition;          // set by Create or Initialize
  engine::Ref<ActorGang> Gang;                           // set by the gang that created the actor; none for the player
  float Health = 0.0f;                                   // alive while above 0; never clamped (overkill is negative)
  float AnimationSpeed = 1.0f;                           // playback factor of the actor's animations
  std::vector<engine::Ref<engine::Rigidbody>> SubBodies; // stopped at death; characters and birds fill it

  const std::vector<engine::Ref<ShotTarget>>& AvailableTargets() const { return m_availableTargets; }
  float MarkedDamage() const { return m_markedDamage; }            // the base keeps it at or below FullHealth
  float MarkedGrossDamage() const { return m_markedGrossDamage; }  // every marked damage, unclamped
  float LastHitDamage() const { return m_lastHitDamage; }          // what the latest hit took

  virtual bool IsActive() const;              // no base answer: throws NotImplementedException
  virtual bool IsMarkedToBeDisabled() const;  // MarkedDamage >= FullHealth
  virtual int FullHealth() const;             // the definition's MaxHealth truncated toward zero
  // Lowers health; answers true when this call killed the actor (then bodies stop and, when announce is set,
  // "ActorIsKilledEvent" is raised). A dead actor keeps losing health but is never killed twice.
  virtual bool DecreaseHealth(float amount, bool announce);
  virtual void Reset();
  virtual void MarkDamage(float damage, const ShotAimingDataPtr& aimingData);
  // Applies one fired shot at a zone of this actor; false (and no change) when the zone belongs to another
  // actor or is used up. `direction` runs from the muzzle to the zone's centre, not normalised.
  virtual bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                              BulletController* bullet, float damageMultiplier);
  virtual void Destroy();

  bool IsAlive() const { return Health > 0.0f; }
  bool IsMarkedDamageFatal() const { return m_markedDamage >= static_cast<float>(FullHealth()); }
  void NullifyRigidBodyVelocities();
  void MakeInvincible() { Health = INVINCIBLE_HEALTH; }
  // Turns about the vertical axis only, towards the target's position at the actor's own height.
  void Face(const engine::Transform& target);

  template <class D>
  const D* DefinitionAs() const {
    return dynamic_cast<const D*>(Definition.get());
  }

 protected:
  // Every ShotTarget in the object and below, in hierarchy order, that has a definition, belongs to this actor
  // and is not NeverShow.
  void CollectAvailableTargets();
  // The props' marking: MarkedDamage grows unclamped, and a zone whose allowed hits are all planned marks the
  // actor destroyed (exactly FullHealth), whatever the damage.
  void MarkLikeProp(float damage, const ShotAimingDataPtr& aimingData);
  void SetMarkedDamage(float value) { m_markedDamage = value; }
  void SetMarkedGrossDamage(float value) { m_markedGrossDamage = value; }
  void ClearMarks() { m_markedDamage = 0.0f; m_markedGrossDamage = 0.0f; }

 private:
  std::vector<engine::Ref<ShotTarget>> m_availableTargets;
  float m_markedDamage = 0.0f;
  float m_markedGrossDamage = 0.0f;
  float m_lastHitDamage = 0.0f;
};

}  // namespace Corvane::Dueling
