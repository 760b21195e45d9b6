#include "game/duel/duel_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace Corvane::Dueling {

// --- clocks ------------------------------------------------------------------------------------------------------

void DuelRules::StartPlayersAimingTimer(float now, bool aimingOpen, float additionalAimingTime) {
  // Start equal to deadline is the clock of a duel that has not begun yet: the first input of the duel only.
  if (AimingStartTime != AimingDeadline || !aimingOpen || !m_timings) return;
  AimingStartTime = now;
  AimingDeadline = AimingStartTime + m_timings->PlayersTotalAimingTime + additionalAimingTime;
}

std::optional<float> DuelRules::OnShotAimingStart(float now, bool aimingOpen) {
  if (!aimingOpen || !m_timings) return std::nullopt;
  UpdateEnemyGunDrawTime(now);
  CurrentShotAimingStartTime = now;
  return CurrentShotAimingStartTime + m_timings->PlayersAimingTimePerShot;
}

void DuelRules::UpdateEnemyGunDrawTime(float now) {
  if (m_timings) EnemyGunDrawTime = now + m_timings->EnemyGunDrawDelay;
}

float DuelRules::RemainingAimingTime(float now) const { return std::max(AimingDeadline - now, 0.0f); }

float DuelRules::CurrentShotAimingRemainingTime(float now) const {
  const float perShot = m_timings ? m_timings->PlayersAimingTimePerShot : 0.0f;
  return std::max(CurrentShotAimingStartTime + perShot - now, 0.0f);
}

bool DuelRules::AimingTimeIsUp(float now) const { return now > AimingStartTime && now > AimingDeadline; }

bool DuelRules::GangDrawIsDue(float now) const { return now > EnemyGunDrawTime; }

void DuelRules::StopAimingClock() { AimingStartTime = AimingDeadline = CLOCK_NOT_RUNNING; }

void DuelRules::StopAllClocks() { AimingStartTime = AimingDeadline = EnemyGunDrawTime = CLOCK_NOT_RUNNING; }

ShootoutTrigger DuelRules::ShootoutTriggerAt(float now, const AimingFacts& facts) const {
  const bool dispatched = facts.PlayerDispatchedShots;
  if (AimingTimeIsUp(now) && !dispatched) return ShootoutTrigger::AimingTimeOut;
  // A player who fired every bullet has nothing left to wait for.
  if ((GangDrawIsDue(now) || (dispatched && facts.PlayerGunEmpty)) && facts.FirstMemberCanDraw)
    return ShootoutTrigger::GangDraws;
  if (!dispatched && facts.GangHasMembers &&
      std::all_of(facts.Members.begin(), facts.Members.end(),
                  [](const ActorMarks& m) { return m.MarkedToBeDisarmed || m.MarkedDamageFatal(); }))
    return ShootoutTrigger::EveryMemberDisabled;
  if (!dispatched && !facts.GangHasMembers &&
      std::all_of(facts.Items.begin(), facts.Items.end(), [](const ActorMarks& i) { return i.MarkedDamageFatal(); }))
    return ShootoutTrigger::EveryItemDestroyed;
  return ShootoutTrigger::None;
}

// --- registration ------------------------------------------------------------------------------------------------

bool DuelRules::AcceptPlayerShot(float now, bool magazineHasRoom) {
  if (!magazineHasRoom) return false;
  UpdateEnemyGunDrawTime(now);
  return true;
}

bool DuelRules::MovesTheAimOn(const ShotMark& mark) {
  return mark.HitsMemberOfCurrentGang && !mark.WasDisabled && mark.IsDisabled;
}

AimAfterDisabling DuelRules::AfterDisabling(bool everyMemberOnTheBar, int currentMemberIndex, int memberCount,
                                            bool disabledIsCurrent, bool noMemberLeftAbleToFight) {
  if (!everyMemberOnTheBar)
    return currentMemberIndex + 1 >= memberCount ? AimAfterDisabling::StartShootout : AimAfterDisabling::NextMember;
  // The member at the index may be the last while others still stand: the index says nothing about the end.
  if (noMemberLeftAbleToFight) return AimAfterDisabling::StartShootout;
  return disabledIsCurrent ? AimAfterDisabling::NextMember : AimAfterDisabling::SameMember;
}

// --- the gang's answer -------------------------------------------------------------------------------------------

GangAnswer DuelRules::ChooseGangAnswer(const std::vector<MemberArms>& members, int* harmlessMember) {
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].HarmlessBullets) {
      if (harmlessMember) *harmlessMember = static_cast<int>(i);
      return GangAnswer::NoShots;
    }
  const bool someoneStands = std::any_of(members.begin(), members.end(), [](const MemberArms& m) {
    return m.Marks.MarkedDamage < m.Marks.FullHealth && !m.Marks.MarkedToBeDisarmed;
  });
  return someoneStands ? GangAnswer::KillPlayer : GangAnswer::MissPlayer;
}

int DuelRules::AimingPasses(const std::vector<int>& magazineCapacities) {
  int passes = 0;
  for (int capacity : magazineCapacities) passes = std::max(passes, capacity);
  return passes;
}

MemberShot DuelRules::ShotOfMember(int pass, const ActorMarks& member, bool weaponHasRoom, const ActorMarks& player) {
  // A member that will not fire still spends its turn, so that its gun's shots stay in step with the others'.
  if (member.MarkedToBeDisarmed || member.MarkedDamageFatal()) return MemberShot::EmptyShot;
  // Once the player is marked to fall, a further pass would only waste shots on a dead man.
  if ((pass > 0 && player.MarkedDamageFatal()) || player.MarkedToBeDisarmed || !weaponHasRoom)
    return MemberShot::Nothing;
  return MemberShot::AimAtPlayer;
}

int DuelRules::DrawFreshZone(const std::vector<bool>& alreadyAimedAt) {
  // Drawn among the fresh zones only: redrawing until a fresh one comes up never ends once every zone is taken.
  std::vector<int> fresh;
  for (std::size_t i = 0; i < alreadyAimedAt.size(); ++i)
    if (!alreadyAimedAt[i]) fresh.push_back(static_cast<int>(i));
  if (fresh.empty()) return -1;
  return fresh[engine::Random::Range(0, static_cast<int>(fresh.size()))];
}

float DuelRules::KillingHealthDecrease(const ActorMarks& player) {
  return std::max(1.0f, player.FullHealth - player.MarkedDamage + 1.0f);
}

DuelPerformanceType DuelRules::ComputeDuelPerformance(const PerformanceFacts& f) {
  if (f.EveryShotMisses) return DuelPerformanceType::MissedAllShots;
  if (!f.HasGang) return DuelPerformanceType::NothingSpecial;
  if (f.MemberCount == 0 && f.ItemsNotMarkedToBeDestroyed <= 0) return DuelPerformanceType::ShotAllFourItems;
  if (f.MemberCount >= 3 && f.MarkedActiveMemberCount == 0 &&
      (f.ItemCount == 0 || f.ItemsNotMarkedToBeDestroyed == f.ItemCount))
    return DuelPerformanceType::Killed3GuysWithoutExplosives;
  if (f.PlayerMarkedToFall) return DuelPerformanceType::NothingSpecial;
  if (f.MarkedGrossDamage > 2.0f * f.TotalMemberHealth) return DuelPerformanceType::DoubleDamage;
  return DuelPerformanceType::NothingSpecial;
}

ShootoutEnd DuelRules::ShootoutEndOf(const ShootoutFacts& f) {
  const bool gangOut = f.GangHasMembers ? !f.GangHasActiveMembers : !f.GangHasActiveItems;
  if ((!f.GangHasShotsLeft && !f.PlayerActive) || gangOut) {
    if (!f.PlayerActive) return ShootoutEnd::PlayerDown;
    // A memberless gang counts as beaten only when every item was marked: an item knocked down unmarked was not
    // the player's shot.
    const bool beaten = f.GangHasMembers ? !f.GangHasActiveMembers : !f.GangHasItemsNotMarkedToBeDestroyed;
    return beaten ? ShootoutEnd::GangDown : ShootoutEnd::BothStanding;
  }
  if (f.PlayerHasShotsLeft || f.GangHasShotsLeft) return ShootoutEnd::StillShooting;
  return ShootoutEnd::ShotsSpent;
}

// --- bounty and reputation ---------------------------------------------------------------------------------------

int DuelRules::Bounty(int bountyValue, float gangMultiplier) {
  return static_cast<int>(std::trunc(static_cast<float>(bountyValue) * gangMultiplier));
}

void DuelRules::AddBounty(int value) {
  CollectedDuelBounty += static_cast<float>(value);
  CollectedLevelBounty += value;
}

void DuelRules::BankDuelReputation() {
  CollectedLevelReputation += CollectedDuelReputation;
  CollectedDuelReputation = 0.0f;
}

void DuelRules::SettleDuelReputation(ShootoutEnd end, bool playerAlive) {
  if (end == ShootoutEnd::GangDown || (end == ShootoutEnd::ShotsSpent && playerAlive)) BankDuelReputation();
  else if (end == ShootoutEnd::ShotsSpent) DropDuelReputation();
}

bool DuelRules::LevelPassed(int reputationNeeded) const {
  return CollectedLevelReputation >= static_cast<float>(reputationNeeded);
}

float DuelRules::Progress(int reputationNeeded) const {
  // Dividing by a requirement of nothing would give no number.
  if (reputationNeeded <= 0) return 1.0f;
  return std::clamp(CollectedLevelReputation / static_cast<float>(reputationNeeded), 0.0f, 1.0f);
}

// --- resets ------------------------------------------------------------------------------------------------------

void DuelRules::ResetDuel() {
  StopAllClocks();
  CollectedDuelReputation = 0.0f;
  CollectedDuelBounty = 0.0f;
}

void DuelRules::ResetLevel() {
  CollectedLevelReputation = 0.0f;
  CollectedLevelBounty = 0;
}

}  // namespace Corvane::Dueling
