#pragma once
// An actor with a gun: the player's gunslinger and the gang's members. A character's shots in the shootout run as
// a chain between code and its animations:
//   DispatchShots raises the gun-draw parameter -> the draw animation calls DrawGun, then
//   OnGunDrawAnimationFinished, which starts the shot-dispatch routine -> after ActionLag the routine triggers the
//   shoot animation whenever the previous one finished -> each shoot animation calls OnShootAnimationStarted at
//   its firing frame, and the next physics step fires the weapon at its next aimed shot -> OnShootAnimationFinished
//   allows the next trigger -> with no aimed shot left the routine lowers the draw parameter and the gun goes back.
// The handshake (_fireAtNextTarget / CanFireShot) keeps at most one shot in flight per character.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "game/actors/actor_controller.h"

namespace engine {
class Animator;
}

namespace Corvane::Dueling {

class CharacterDefinition;
class WeaponController;

class CharacterController : public ActorController {
 public:
  engine::Ref<engine::Animator> AnimationController;  // may be none: such a character never draws or shoots
  engine::Ref<engine::Transform> WeaponProxy;         // in the hand, where the drawn gun is held; may be none
  engine::Ref<engine::Transform> HolsterProxy;        // where the gun rests; may be none
  std::string GunDrawAnimationFlagName;               // int parameter: 1 draw and hold out, 0 put away
  std::string DisarmedAnimationFlagName;              // int parameter: 1 disarmed
  std::string ShootAnimationFlagName;                 // trigger: plays one shot
  bool IsMarkedToBeDisarmed = false;                  // aiming marked a disarming shot that will take
  float ActionLag = 0.0f;                             // s between the end of the draw and the first shot
  bool CanFireShot = true;                            // the shoot animation may be triggered again

  WeaponController* Weapon() const;
  engine::CoroutineHandle ShotsDispatchRoutine() const { return m_shotsDispatchRoutine; }
  bool DidDispatchShots() const { return m_didDispatchShots; }
  bool IsDisarmed() const { return m_isDisarmed; }
  float Reputation() const { return m_reputation; }

  bool IsActive() const override;              // alive and not disarmed
  bool IsMarkedToBeDisabled() const override;  // marked dead or marked to be disarmed
  bool DecreaseHealth(float amount, bool announce) override;
  void Reset() override;
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;
  // Destroys the gun's object, then the character's.
  void Destroy() override;
  virtual void IncrementWealth(int value);
  virtual float GetWeaponDamageMultiplier() const;

  // Collects the zones, takes the gun, gathers the zones' bodies as SubBodies and resets.
  void Initialize(WeaponController* weapon);
  // A gun with the definition Id of the current one is not taken (it stays the caller's).
  void SetWeapon(WeaponController* newWeapon);
  void PutGunToHolster();
  void DispatchShots(float lag);
  void SetAnimationSpeed(float value);
  void AddReputation(float rep) { m_reputation += rep; }
  void ResetReputation() { m_reputation = 0.0f; }
  void SetActionLag(float value) { ActionLag = value; }
  // Drops the gun (a character that cannot be disarmed, or holds none, keeps its state); forced disarms are not
  // announced.
  void Disarm(bool forcedDisarm);
  // Whether this character can lose a gun at all: disarmable kind and holding one.
  bool CanBeDisarmed() const;

  // Called by the character's animations.
  void DrawGun();
  void OnGunDrawAnimationFinished();
  void OnShootAnimationStarted() { m_fireAtNextTarget = true; }
  void OnShootAnimationFinished() { CanFireShot = true; }

  void FixedUpdate() override;

  const CharacterDefinition* CharacterKind() const;

 protected:
  virtual bool IsPlayer() const;
  // The zones' bodies fall under physics; the joints between them (content) keep the figure together.
  void GoLimp();
  // The zones' bodies back to kinematic at their authored pose.
  void StandUp();
  bool FireAtNextTargetPending() const { return m_fireAtNextTarget; }

 private:
  engine::Coroutine ShotsDispatch();

  // Authored local pose of each of SubBodies: a reset stands a limp figure up again.
  std::vector<std::pair<engine::Vector3, engine::Quat>> m_subBodyPoses;
  engine::Ref<WeaponController> m_weapon;
  engine::CoroutineHandle m_shotsDispatchRoutine;
  bool m_didDispatchShots = false;
  bool m_isDisarmed = false;
  float m_reputation = 0.0f;
  bool m_fireAtNextTarget = false;  // a shoot animation reached its firing frame; the next physics step fires
};

}  // namespace Corvane::Dueling
