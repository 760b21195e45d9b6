#pragma once
// The rules of a duel as plain numbers: the aiming clocks, when the shootout must start, what a registered shot
// does to the aim, the gang's answer to the player's marks, the rating of the duel, how the shootout ends, and the
// bounty and reputation it collects. DuelingGame owns one; it reads off its actors the few facts a rule needs (marks, health, what a gun
// holds), hands them in and does what the rule decides in the scene. Nothing here touches a scene object, the
// event bus or the game manager, and the time comes in as an argument, so that a rule can be played by hand.
//
// A clock holds CLOCK_NOT_RUNNING (the largest finite float) while it is not running. Every "later than" of a
// clock is strict: at the very instant a clock reads, the time has not run out yet.
#include <limits>
#include <optional>
#include <vector>

#include "game/duel/duel_performance_type.h"

namespace Corvane::Dueling {

// The level's timings the clocks run by, in seconds.
struct DuelTimings {
  float PlayersTotalAimingTime = 4.0f;
  float PlayersAimingTimePerShot = 1.0f;
  float EnemyGunDrawDelay = 2.5f;
};

// What a rule reads of an actor's marks: the damage promised by aiming, before any bullet flies.
struct ActorMarks {
  float MarkedDamage = 0.0f;
  float FullHealth = 0.0f;
  bool MarkedToBeDisarmed = false;

  bool MarkedDamageFatal() const { return MarkedDamage >= FullHealth; }
};

// The state of the duel at a frame of the player's aiming, for the shootout's four triggers.
struct AimingFacts {
  bool PlayerDispatchedShots = false;
  bool PlayerGunEmpty = false;      // the player holds a gun and it has no bullet left
  bool FirstMemberCanDraw = false;  // the gang has a first member, alive, that has not fired yet
  bool GangHasMembers = false;      // whatever is left of them: a gang of bottles has none
  std::vector<ActorMarks> Members;  // of the current gang, those still there
  std::vector<ActorMarks> Items;
};

// Why the shootout starts, in the order the triggers are looked at.
enum class ShootoutTrigger { None, AimingTimeOut, GangDraws, EveryMemberDisabled, EveryItemDestroyed };

// A registered shot's target owner, read before and after the shot's damage was marked on it.
struct ShotMark {
  bool HitsMemberOfCurrentGang = false;
  bool WasDisabled = false;
  bool IsDisabled = false;
};

// Where the aim goes after a shot newly disabled a member.
enum class AimAfterDisabling {
  StartShootout,  // no member is left to aim at
  NextMember,     // the aim moves on to the member after the current one
  SameMember,     // the aim stays; only the bar loses the member just disabled
};

// What the gang's answer reads of one member.
struct MemberArms {
  ActorMarks Marks;
  bool HarmlessBullets = false;  // no gun, no bullet, or bullets whose base damage is 0 or less
};

enum class GangAnswer {
  NoShots,       // a member's bullets are harmless: nobody aims and the player's health stays
  KillPlayer,    // some member still stands: the gang aims at the player and its hits will kill
  MissPlayer,    // every member is down or disarmed: the gang only misses and the player cannot die
};

// What one member does in one pass of the gang's aiming.
enum class MemberShot { Nothing, EmptyShot, AimAtPlayer };

// What the rating of a duel reads, at the start of the shootout.
struct PerformanceFacts {
  bool EveryShotMisses = true;  // no gun, or none of the player's shots still to fire has a target
  bool HasGang = false;
  int MemberCount = 0;
  int ItemCount = 0;
  int MarkedActiveMemberCount = 0;            // members neither marked dead nor marked to be disabled
  int ItemsNotMarkedToBeDestroyed = 0;
  bool PlayerMarkedToFall = false;            // marked to be disarmed or marked dead
  float MarkedGrossDamage = 0.0f;             // of every member, unclamped
  float TotalMemberHealth = 0.0f;
};

// What the end of the shootout reads, every frame of it.
struct ShootoutFacts {
  bool PlayerActive = true;        // alive and armed
  bool PlayerAlive = true;         // health above 0
  bool PlayerHasShotsLeft = false;
  bool GangHasShotsLeft = false;   // some member's gun still has aimed shots to fire
  bool GangHasMembers = false;
  bool GangHasActiveMembers = false;   // some member alive and armed
  bool GangHasActiveItems = false;     // some item alive
  bool GangHasItemsNotMarkedToBeDestroyed = false;
};

// How the shootout stands.
enum class ShootoutEnd {
  StillShooting,  // shots are still to fly
  PlayerDown,     // the player is dead or disarmed: nothing is banked
  GangDown,       // the gang is out, as the player's marks planned: the duel's reputation is banked
  BothStanding,   // the gang is out but not by the player's marks (a blast): nothing is banked
  ShotsSpent,     // every shot flew and both parties still stand: banked when the player is alive
};

class DuelRules {
 public:
  static constexpr float CLOCK_NOT_RUNNING = std::numeric_limits<float>::max();

  // Clocks, game time in seconds.
  float AimingStartTime = CLOCK_NOT_RUNNING;
  float AimingDeadline = CLOCK_NOT_RUNNING;
  float EnemyGunDrawTime = CLOCK_NOT_RUNNING;
  float CurrentShotAimingStartTime = 0.0f;
  // What the duel and the level collected.
  float CollectedLevelReputation = 0.0f;
  float CollectedDuelReputation = 0.0f;
  float CollectedDuelBounty = 0.0f;
  int CollectedLevelBounty = 0;  // coins paid in the level so far

  // None before a level is played: the clocks that need a timing then stay as they are.
  void SetTimings(std::optional<DuelTimings> timings) { m_timings = timings; }
  const std::optional<DuelTimings>& Timings() const { return m_timings; }

  // --- clocks ---
  // The first input starts the player's aiming clock, once a duel, while the aiming is open (the countdown or
  // the player input): the deadline is the level's total aiming time plus the gang's own extra time away.
  void StartPlayersAimingTimer(float now, bool aimingOpen, float additionalAimingTime);
  // A drag begins: it restarts the gang's draw delay and the shot's own clock, and answers when the drag must
  // end; nothing (and no answer) while the aiming is closed.
  std::optional<float> OnShotAimingStart(float now, bool aimingOpen);
  // The gang draws this long after the player's latest action, in any state.
  void UpdateEnemyGunDrawTime(float now);
  float RemainingAimingTime(float now) const;
  float CurrentShotAimingRemainingTime(float now) const;
  bool AimingTimeIsUp(float now) const;  // strictly later than both aiming clocks
  bool GangDrawIsDue(float now) const;   // strictly later than the draw time
  // The countdown stops the aiming clock; the player input stops it and the gang's draw clock.
  void StopAimingClock();
  void StopAllClocks();

  // The first trigger of the shootout that holds at `now`, or None.
  ShootoutTrigger ShootoutTriggerAt(float now, const AimingFacts& facts) const;

  // --- registration of the player's shots ---
  // A shot the gun takes restarts the gang's draw delay; a full magazine refuses it and nothing changes.
  bool AcceptPlayerShot(float now, bool magazineHasRoom);
  // Only a shot that newly disables a member of the current gang moves the aim on: a repeat shot at a member
  // already down must not pass over the next one.
  static bool MovesTheAimOn(const ShotMark& mark);
  // The aim walks the members in order, and the shootout starts once the last is disabled, bullets left or not.
  // With every member on the bar at once (a gang fight) it starts only when none is left able to fight, and the
  // aim moves on only when the member disabled is the current one.
  static AimAfterDisabling AfterDisabling(bool everyMemberOnTheBar, int currentMemberIndex, int memberCount,
                                          bool disabledIsCurrent, bool noMemberLeftAbleToFight);
  // Every bullet has its aimed shot.
  static bool FillsTheMagazine(int unassignedTargets) { return unassignedTargets <= 0; }
  // The damage a player's shot marks: the rule's whole points times the player's upgrade multiplier.
  static float PlayerShotDamage(int damage, float damageMultiplier) {
    return static_cast<float>(damage) * damageMultiplier;
  }

  // --- the gang's answer ---
  // With the index of the first member whose bullets are harmless, when that stops the answer.
  static GangAnswer ChooseGangAnswer(const std::vector<MemberArms>& members, int* harmlessMember = nullptr);
  // Passes of the gang's aiming: the largest magazine among its members' guns.
  static int AimingPasses(const std::vector<int>& magazineCapacities);
  static MemberShot ShotOfMember(int pass, const ActorMarks& member, bool weaponHasRoom, const ActorMarks& player);
  // The zone a member aims at, drawn uniformly (engine::Random) among the player's zones it has not aimed at yet;
  // -1, with nothing drawn, once it has aimed at every one. A member never aims twice at the same zone.
  static int DrawFreshZone(const std::vector<bool>& alreadyAimedAt);
  // How much health the player loses so that the gang's planned hits kill it when all of them land.
  static float KillingHealthDecrease(const ActorMarks& player);

  static DuelPerformanceType ComputeDuelPerformance(const PerformanceFacts& facts);

  static ShootoutEnd ShootoutEndOf(const ShootoutFacts& facts);

  // --- bounty and reputation ---
  // The actor's value times its gang's multiplier, truncated toward zero.
  static int Bounty(int bountyValue, float gangMultiplier);
  void AddBounty(int value);
  // During the shootout the duel's reputation is the player's own.
  void MirrorDuelReputation(float playerReputation) { CollectedDuelReputation = playerReputation; }
  // The duel ends: its reputation is banked into the level's, or dropped; either way the duel starts from 0.
  void BankDuelReputation();
  void DropDuelReputation() { CollectedDuelReputation = 0.0f; }
  // What the end of the shootout does with the duel's reputation.
  void SettleDuelReputation(ShootoutEnd end, bool playerAlive);
  bool LevelPassed(int reputationNeeded) const;
  // The banked share of what the level needs, 0..1; a level that needs nothing is passed.
  float Progress(int reputationNeeded) const;

  // --- resets ---
  // Between duels: the clocks stop and the duel's reputation and bounty go back to 0.
  void ResetDuel();
  // A level starts afresh: what it banked and paid goes back to 0.
  void ResetLevel();

 private:
  std::optional<DuelTimings> m_timings;
};

}  // namespace Corvane::Dueling
