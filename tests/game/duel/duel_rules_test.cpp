// The duel's rules played by hand: plain numbers in, decisions out, with no scene, world, bus or game manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "game/duel/duel_rules.h"

using namespace Corvane::Dueling;

namespace {

constexpr float NOT_RUNNING = DuelRules::CLOCK_NOT_RUNNING;

// The level's default timings, with a gang that adds half a second of aiming.
DuelRules RulesOfALevel() {
  DuelRules rules;
  rules.SetTimings(DuelTimings{4.0f, 1.0f, 2.5f});
  return rules;
}

float Later(float t) { return std::nextafter(t, NOT_RUNNING); }

ActorMarks Marks(float marked, float full, bool disarmed = false) { return {marked, full, disarmed}; }

// The aiming clock starts at the first input of a duel, and only while the aiming is open.
TEST(DuelRulesClocks, TheAimingClockStartsOnceWhileTheAimingIsOpen) {
  struct Case {
    const char* name;
    bool timings, open, startedBefore;
    float start, deadline;
  };
  const Case cases[] = {
      {"FirstInput", true, true, false, 10.0f, 14.5f},
      {"AimingClosed", true, false, false, NOT_RUNNING, NOT_RUNNING},
      {"NoLevel", false, true, false, NOT_RUNNING, NOT_RUNNING},
      {"SecondInputKeepsTheFirstStart", true, true, true, 3.0f, 7.5f},
  };
  for (const Case& c : cases) {
    DuelRules rules = c.timings ? RulesOfALevel() : DuelRules{};
    if (c.startedBefore) rules.StartPlayersAimingTimer(3.0f, true, 0.5f);
    rules.StartPlayersAimingTimer(10.0f, c.open, 0.5f);
    EXPECT_EQ(rules.AimingStartTime, c.start) << c.name;
    EXPECT_EQ(rules.AimingDeadline, c.deadline) << c.name;
  }
  // The countdown stops the clock, so the next duel's first input starts it again.
  DuelRules rules = RulesOfALevel();
  rules.StartPlayersAimingTimer(3.0f, true, 0.0f);
  rules.StopAimingClock();
  rules.StartPlayersAimingTimer(20.0f, true, 0.0f);
  EXPECT_EQ(rules.AimingDeadline, 24.0f);
}

// A clock runs out strictly after its time: at the very instant of the deadline the player may still aim, and
// the gang has not drawn yet.
TEST(DuelRulesClocks, AClockRunsOutOnlyStrictlyAfterItsTime) {
  DuelRules rules = RulesOfALevel();
  EXPECT_FALSE(rules.AimingTimeIsUp(1e30f)) << "a clock that never started never runs out";
  EXPECT_FALSE(rules.GangDrawIsDue(1e30f));
  rules.StartPlayersAimingTimer(10.0f, true, 0.5f);
  rules.UpdateEnemyGunDrawTime(11.0f);
  struct Case {
    float now;
    bool aimingUp, drawDue;
    float remaining;
  };
  const Case cases[] = {
      {10.0f, false, false, 4.5f},         {13.0f, false, false, 1.5f},       {13.5f, false, false, 1.0f},
      {Later(13.5f), false, true, 1.0f},   {14.5f, false, true, 0.0f},        {Later(14.5f), true, true, 0.0f},
      {20.0f, true, true, 0.0f},
  };
  ASSERT_EQ(rules.AimingDeadline, 14.5f);
  ASSERT_EQ(rules.EnemyGunDrawTime, 13.5f);
  for (const Case& c : cases) {
    EXPECT_EQ(rules.AimingTimeIsUp(c.now), c.aimingUp) << c.now;
    EXPECT_EQ(rules.GangDrawIsDue(c.now), c.drawDue) << c.now;
    EXPECT_NEAR(rules.RemainingAimingTime(c.now), c.remaining, 1e-5f) << c.now << ", never below 0";
  }
}

// A drag restarts the gang's draw delay and its own clock and says when it must end; outside the aiming it does
// nothing at all.
TEST(DuelRulesClocks, ADragRestartsTheDrawDelayAndAnswersItsEndOnlyWhileAiming) {
  DuelRules rules = RulesOfALevel();
  EXPECT_EQ(rules.OnShotAimingStart(5.0f, false), std::nullopt);
  EXPECT_EQ(rules.EnemyGunDrawTime, NOT_RUNNING);
  EXPECT_EQ(rules.CurrentShotAimingStartTime, 0.0f);

  EXPECT_EQ(rules.OnShotAimingStart(5.0f, true), std::optional<float>(6.0f));
  EXPECT_EQ(rules.EnemyGunDrawTime, 7.5f);
  EXPECT_EQ(rules.CurrentShotAimingStartTime, 5.0f);
  EXPECT_FLOAT_EQ(rules.CurrentShotAimingRemainingTime(5.25f), 0.75f);
  EXPECT_EQ(rules.CurrentShotAimingRemainingTime(6.0f), 0.0f);
  EXPECT_EQ(rules.CurrentShotAimingRemainingTime(9.0f), 0.0f) << "never below 0";

  DuelRules noLevel;
  EXPECT_EQ(noLevel.OnShotAimingStart(5.0f, true), std::nullopt);
  noLevel.UpdateEnemyGunDrawTime(5.0f);
  EXPECT_EQ(noLevel.EnemyGunDrawTime, NOT_RUNNING) << "no delay to run by";
}

// The player input stops every clock; a reset of the duel stops them and clears the duel's sums but not the
// level's; a reset of the level clears those.
TEST(DuelRulesClocks, ResetsStopTheClocksAndClearTheirOwnSums) {
  DuelRules rules = RulesOfALevel();
  rules.StartPlayersAimingTimer(1.0f, true, 0.0f);
  rules.UpdateEnemyGunDrawTime(1.0f);
  rules.StopAimingClock();
  EXPECT_EQ(rules.AimingStartTime, NOT_RUNNING);
  EXPECT_EQ(rules.AimingDeadline, NOT_RUNNING);
  EXPECT_EQ(rules.EnemyGunDrawTime, 3.5f) << "the countdown leaves the draw clock";
  rules.StopAllClocks();
  EXPECT_EQ(rules.EnemyGunDrawTime, NOT_RUNNING);

  rules.UpdateEnemyGunDrawTime(1.0f);
  rules.AddBounty(5);
  rules.MirrorDuelReputation(8.0f);
  rules.BankDuelReputation();
  rules.MirrorDuelReputation(3.0f);
  rules.AddBounty(2);
  rules.ResetDuel();
  EXPECT_EQ(rules.EnemyGunDrawTime, NOT_RUNNING);
  EXPECT_EQ(rules.CollectedDuelReputation, 0.0f);
  EXPECT_EQ(rules.CollectedDuelBounty, 0.0f);
  EXPECT_EQ(rules.CollectedLevelReputation, 8.0f);
  EXPECT_EQ(rules.CollectedLevelBounty, 7);
  rules.ResetLevel();
  EXPECT_EQ(rules.CollectedLevelReputation, 0.0f);
  EXPECT_EQ(rules.CollectedLevelBounty, 0);
}

// The four triggers of the shootout while the player aims: the clock at 10 + 4 (deadline 14), the gang's draw at
// 12.5.
TEST(DuelRulesShootout, TheFirstTriggerThatHoldsStartsTheShootout) {
  DuelRules rules = RulesOfALevel();
  rules.StartPlayersAimingTimer(10.0f, true, 0.0f);
  rules.UpdateEnemyGunDrawTime(10.0f);
  AimingFacts standing;  // two members, one of them still able to fight, and the first ready to draw
  standing.FirstMemberCanDraw = true;
  standing.GangHasMembers = true;
  standing.Members = {Marks(100, 100), Marks(40, 100)};
  auto with = [&](auto change) {
    AimingFacts f = standing;
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    float now;
    AimingFacts facts;
    ShootoutTrigger trigger;
  };
  const Case cases[] = {
      {"StillAiming", 12.0f, standing, ShootoutTrigger::None},
      {"DrawDelayAtItsInstant", 12.5f, standing, ShootoutTrigger::None},
      {"DrawDelayOver", 12.6f, standing, ShootoutTrigger::GangDraws},
      {"DrawDelayOverButTheFirstMemberCannotDraw", 12.6f, with([](AimingFacts& f) { f.FirstMemberCanDraw = false; }),
       ShootoutTrigger::None},
      {"AimingTimeAtItsInstant", 14.0f, with([](AimingFacts& f) { f.FirstMemberCanDraw = false; }),
       ShootoutTrigger::None},
      {"AimingTimeOver", 14.1f, standing, ShootoutTrigger::AimingTimeOut},
      {"AimingTimeOverAfterTheShotsFlew", 14.1f,
       with([](AimingFacts& f) { f.PlayerDispatchedShots = true; f.FirstMemberCanDraw = false; }),
       ShootoutTrigger::None},
      {"EveryBulletFiredBeforeTheDraw", 11.0f,
       with([](AimingFacts& f) { f.PlayerDispatchedShots = true; f.PlayerGunEmpty = true; }),
       ShootoutTrigger::GangDraws},
      {"BulletsLeftBeforeTheDraw", 11.0f, with([](AimingFacts& f) { f.PlayerDispatchedShots = true; }),
       ShootoutTrigger::None},
      {"OneDeadOneDisarmed", 11.0f, with([](AimingFacts& f) { f.Members[1].MarkedToBeDisarmed = true; }),
       ShootoutTrigger::EveryMemberDisabled},
      {"OneShortOfDead", 11.0f, with([](AimingFacts& f) { f.Members[1].MarkedDamage = 99.0f; }),
       ShootoutTrigger::None},
      {"BothMarkedDead", 11.0f, with([](AimingFacts& f) { f.Members[1].MarkedDamage = 100.0f; }),
       ShootoutTrigger::EveryMemberDisabled},
      {"BottlesAllMarked", 11.0f,
       with([](AimingFacts& f) {
         f.GangHasMembers = false;
         f.FirstMemberCanDraw = false;
         f.Members.clear();
         f.Items = {Marks(1, 1), Marks(2, 1)};
       }),
       ShootoutTrigger::EveryItemDestroyed},
      {"ABottleLeft", 11.0f,
       with([](AimingFacts& f) {
         f.GangHasMembers = false;
         f.FirstMemberCanDraw = false;
         f.Members.clear();
         f.Items = {Marks(1, 1), Marks(0, 1)};
       }),
       ShootoutTrigger::None},
      {"NothingToShootAtAll", 11.0f,
       with([](AimingFacts& f) {
         f.GangHasMembers = false;
         f.FirstMemberCanDraw = false;
         f.Members.clear();
       }),
       ShootoutTrigger::EveryItemDestroyed},
  };
  for (const Case& c : cases) EXPECT_EQ(rules.ShootoutTriggerAt(c.now, c.facts), c.trigger) << c.name;
}

// A shot the gun takes restarts the gang's draw delay; one a full magazine refuses changes nothing.
TEST(DuelRulesRegistration, OnlyAShotTheMagazineTakesRestartsTheDrawDelay) {
  DuelRules rules = RulesOfALevel();
  rules.UpdateEnemyGunDrawTime(1.0f);
  EXPECT_FALSE(rules.AcceptPlayerShot(2.0f, false));
  EXPECT_EQ(rules.EnemyGunDrawTime, 3.5f);
  EXPECT_TRUE(rules.AcceptPlayerShot(2.0f, true));
  EXPECT_EQ(rules.EnemyGunDrawTime, 4.5f);

  struct Magazine {
    int unassigned;
    bool full;
  };
  for (const Magazine m : {Magazine{2, false}, Magazine{1, false}, Magazine{0, true}, Magazine{-1, true}})
    EXPECT_EQ(DuelRules::FillsTheMagazine(m.unassigned), m.full) << m.unassigned;
}

// Only the shot that turns a member of the current gang from able to fight into down moves the aim on.
TEST(DuelRulesRegistration, OnlyAShotThatNewlyDisablesAMemberMovesTheAimOn) {
  struct Case {
    const char* name;
    ShotMark mark;
    bool movesOn;
  };
  const Case cases[] = {
      {"NewlyDown", {true, false, true}, true},
      {"RepeatAtAMemberAlreadyDown", {true, true, true}, false},
      {"HitButStillStanding", {true, false, false}, false},
      {"APropOrAnotherGang", {false, false, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DuelRules::MovesTheAimOn(c.mark), c.movesOn) << c.name;
}

// After a member is newly disabled: walking the members in order, the last one starts the shootout whatever is
// left in the magazine; with every member on the bar, only the end of those able to fight does.
TEST(DuelRulesRegistration, TheShootoutStartsWhenNoMemberIsLeftToAimAt) {
  using A = AimAfterDisabling;
  struct Case {
    const char* name;
    bool everyMemberOnTheBar;
    int current, members;
    bool disabledIsCurrent, noneLeft;
    A next;
  };
  const Case cases[] = {
      {"FirstOfTwo", false, 0, 2, true, false, A::NextMember},
      {"LastOfTwo", false, 1, 2, true, true, A::StartShootout},
      {"LastOfThreeWithAnEarlierOneStanding", false, 2, 3, true, false, A::StartShootout},
      {"TheOnlyMember", false, 0, 1, true, true, A::StartShootout},
      {"GangFightCurrentMember", true, 0, 3, true, false, A::NextMember},
      {"GangFightAnotherMember", true, 0, 3, false, false, A::SameMember},
      {"GangFightAtTheLastIndexWithOthersStanding", true, 2, 3, true, false, A::NextMember},
      {"GangFightNoneLeft", true, 0, 3, false, true, A::StartShootout},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DuelRules::AfterDisabling(c.everyMemberOnTheBar, c.current, c.members, c.disabledIsCurrent, c.noneLeft),
              c.next)
        << c.name;
}

// The player's upgrade multiplies the rule's whole points into a float mark, without rounding.
TEST(DuelRulesRegistration, TheUpgradeMultipliesTheDamageOfAPlayersShot) {
  EXPECT_FLOAT_EQ(DuelRules::PlayerShotDamage(25, 1.1f), 27.5f);
  EXPECT_FLOAT_EQ(DuelRules::PlayerShotDamage(13, 1.0f), 13.0f);
  EXPECT_EQ(DuelRules::PlayerShotDamage(0, 1.5f), 0.0f);
}

// The gang's answer: harmless bullets stop it, a member left standing kills, a gang all down only misses.
TEST(DuelRulesGangAnswer, TheGangKillsWhileAMemberStandsAndOnlyMissesWhenNoneDoes) {
  struct Case {
    const char* name;
    std::vector<MemberArms> members;
    GangAnswer answer;
    int harmless;
  };
  const Case cases[] = {
      {"OneStands", {{Marks(100, 100)}, {Marks(99, 100)}}, GangAnswer::KillPlayer, -1},
      {"OneDeadOneDisarmed", {{Marks(100, 100)}, {Marks(10, 100, true)}}, GangAnswer::MissPlayer, -1},
      {"HarmlessBulletsStopEvenAStandingGang", {{Marks(0, 100)}, {Marks(0, 100), true}, {Marks(0, 100), true}},
       GangAnswer::NoShots, 1},
      {"HarmlessBulletsOfAMemberAlreadyDown", {{Marks(100, 100), true}, {Marks(100, 100)}}, GangAnswer::NoShots, 0},
      {"NoMembers", {}, GangAnswer::MissPlayer, -1},
  };
  for (const Case& c : cases) {
    int harmless = -1;
    EXPECT_EQ(DuelRules::ChooseGangAnswer(c.members, &harmless), c.answer) << c.name;
    EXPECT_EQ(harmless, c.harmless) << c.name;
  }
}

// In each pass a member down or disarmed spends an empty shot; a member able to fight aims at the player in the
// first pass, and in later passes only while the player is not yet marked to die.
TEST(DuelRulesGangAnswer, EachPassGivesEveryMemberItsShot) {
  const ActorMarks fresh = Marks(0, 100), markedDead = Marks(100, 100), disarmed = Marks(0, 100, true);
  struct Case {
    const char* name;
    int pass;
    ActorMarks member;
    bool room;
    ActorMarks player;
    MemberShot shot;
  };
  const Case cases[] = {
      {"FirstPass", 0, fresh, true, fresh, MemberShot::AimAtPlayer},
      {"FirstPassAtAPlayerMarkedDead", 0, fresh, true, markedDead, MemberShot::AimAtPlayer},
      {"LaterPassAtAPlayerMarkedDead", 1, fresh, true, markedDead, MemberShot::Nothing},
      {"LaterPassAtAPlayerStanding", 3, fresh, true, Marks(60, 100), MemberShot::AimAtPlayer},
      {"PlayerMarkedToBeDisarmed", 0, fresh, true, disarmed, MemberShot::Nothing},
      {"MagazineFull", 0, fresh, false, fresh, MemberShot::Nothing},
      {"MemberMarkedDead", 0, markedDead, true, fresh, MemberShot::EmptyShot},
      {"MemberDisarmedEvenWithAFullMagazine", 2, disarmed, false, markedDead, MemberShot::EmptyShot},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DuelRules::ShotOfMember(c.pass, c.member, c.room, c.player), c.shot) << c.name;

  EXPECT_EQ(DuelRules::AimingPasses({}), 0);
  EXPECT_EQ(DuelRules::AimingPasses({2, 6, 4}), 6);
}

// A member draws among the zones it has not aimed at yet, every one of them in turn, and none once all are taken.
TEST(DuelRulesGangAnswer, AMemberDrawsOnlyAmongTheZonesItHasNotAimedAt) {
  const std::vector<bool> aimedAt{true, false, true, false, false};
  std::vector<int> drawn(aimedAt.size(), 0);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    const int zone = DuelRules::DrawFreshZone(aimedAt);
    ASSERT_GE(zone, 0);
    ASSERT_LT(zone, static_cast<int>(aimedAt.size()));
    ++drawn[zone];
  }
  EXPECT_EQ(drawn[0], 0);
  EXPECT_EQ(drawn[2], 0);
  for (int fresh : {1, 3, 4}) EXPECT_GT(drawn[fresh], 0) << "zone " << fresh << " is never drawn";

  engine::Random::InitState(7);
  const uint32_t next = engine::Random::NextU32();
  engine::Random::InitState(7);
  EXPECT_EQ(DuelRules::DrawFreshZone({true, true}), -1);
  EXPECT_EQ(DuelRules::DrawFreshZone({}), -1) << "a player without zones";
  EXPECT_EQ(engine::Random::NextU32(), next) << "nothing is drawn when no zone is fresh";
}

// The health the player loses leaves it one short of what the gang's hits will take (40 marked on a player of
// 100 leaves 39); with 1 or less marked, the decrease itself kills.
TEST(DuelRulesGangAnswer, TheKillingDecreaseLeavesThePlayerOneShortOfTheMarkedHits) {
  struct Case {
    float marked, full, decrease;
  };
  for (const Case c : {Case{40, 100, 61}, Case{100, 100, 1}, Case{99.5f, 100, 1.5f}, Case{1, 100, 100},
                       Case{0.5f, 100, 100.5f}, Case{0, 100, 101}})
    EXPECT_FLOAT_EQ(DuelRules::KillingHealthDecrease(Marks(c.marked, c.full)), c.decrease) << c.marked;
}

// The rating of a duel: the first rule that holds, in order.
TEST(DuelRulesPerformance, TheFirstRuleThatHoldsRatesTheDuel) {
  PerformanceFacts threeDown;  // three members all down, two items untouched
  threeDown.EveryShotMisses = false;
  threeDown.HasGang = true;
  threeDown.MemberCount = 3;
  threeDown.ItemCount = 2;
  threeDown.ItemsNotMarkedToBeDestroyed = 2;
  threeDown.MarkedGrossDamage = 300.0f;
  threeDown.TotalMemberHealth = 300.0f;
  auto with = [&](auto change) {
    PerformanceFacts f = threeDown;
    change(f);
    return f;
  };
  auto bottles = [](int items, int left) {
    PerformanceFacts f;
    f.EveryShotMisses = false;
    f.HasGang = true;
    f.ItemCount = items;
    f.ItemsNotMarkedToBeDestroyed = left;
    return f;
  };
  using P = DuelPerformanceType;
  struct Case {
    const char* name;
    PerformanceFacts facts;
    P performance;
  };
  const Case cases[] = {
      {"NoShotAtAll", PerformanceFacts{}, P::MissedAllShots},
      {"EveryShotMissesEvenWithTheGangDown", with([](PerformanceFacts& f) { f.EveryShotMisses = true; }),
       P::MissedAllShots},
      {"ThreeDownItemsUntouched", threeDown, P::Killed3GuysWithoutExplosives},
      {"ThreeDownNoItems", with([](PerformanceFacts& f) { f.ItemCount = f.ItemsNotMarkedToBeDestroyed = 0; }),
       P::Killed3GuysWithoutExplosives},
      {"ThreeDownWithAnItemMarked", with([](PerformanceFacts& f) { f.ItemsNotMarkedToBeDestroyed = 1; }),
       P::NothingSpecial},
      {"ThreeDownEvenIfThePlayerFalls", with([](PerformanceFacts& f) { f.PlayerMarkedToFall = true; }),
       P::Killed3GuysWithoutExplosives},
      {"OneOfThreeStands", with([](PerformanceFacts& f) { f.MarkedActiveMemberCount = 1; }), P::NothingSpecial},
      {"TwoDownIsNotThree",
       with([](PerformanceFacts& f) {
         f.MemberCount = 2;
         f.TotalMemberHealth = 200.0f;
       }),
       P::NothingSpecial},
      {"MoreThanTwiceTheHealth",
       with([](PerformanceFacts& f) {
         f.MarkedActiveMemberCount = 1;
         f.MarkedGrossDamage = 600.5f;
       }),
       P::DoubleDamage},
      {"ExactlyTwiceIsNotDouble",
       with([](PerformanceFacts& f) {
         f.MarkedActiveMemberCount = 1;
         f.MarkedGrossDamage = 600.0f;
       }),
       P::NothingSpecial},
      {"DoubleButThePlayerFalls",
       with([](PerformanceFacts& f) {
         f.MarkedActiveMemberCount = 1;
         f.MarkedGrossDamage = 900.0f;
         f.PlayerMarkedToFall = true;
       }),
       P::NothingSpecial},
      {"EveryBottleMarked", bottles(4, 0), P::ShotAllFourItems},
      {"EveryOneOfTwoBottlesMarked", bottles(2, 0), P::ShotAllFourItems},
      {"ABottleLeft", bottles(4, 1), P::NothingSpecial},
      {"NoGang", with([](PerformanceFacts& f) { f.HasGang = false; }), P::NothingSpecial},
  };
  for (const Case& c : cases) EXPECT_EQ(DuelRules::ComputeDuelPerformance(c.facts), c.performance) << c.name;
}

// How the shootout stands, frame by frame, and what its end does with the duel's reputation (8 collected, 10
// banked before).
TEST(DuelRulesShootout, TheShootoutEndsWhenAPartyIsOutOrEveryShotFlewAndBanksOnlyAWin) {
  ShootoutFacts twoMembers;  // shots still to fly on both sides, everyone standing
  twoMembers.PlayerHasShotsLeft = twoMembers.GangHasShotsLeft = true;
  twoMembers.GangHasMembers = twoMembers.GangHasActiveMembers = true;
  ShootoutFacts bottles;  // a gang of bottles, one still standing and not marked
  bottles.PlayerHasShotsLeft = true;
  bottles.GangHasActiveItems = bottles.GangHasItemsNotMarkedToBeDestroyed = true;
  auto with = [](ShootoutFacts f, auto change) {
    change(f);
    return f;
  };
  using E = ShootoutEnd;
  struct Case {
    const char* name;
    ShootoutFacts facts;
    E end;
    float banked;
  };
  const Case cases[] = {
      {"ShotsInTheAir", twoMembers, E::StillShooting, 10},
      {"OnlyTheGangHasShotsLeft", with(twoMembers, [](ShootoutFacts& f) { f.PlayerHasShotsLeft = false; }),
       E::StillShooting, 10},
      {"PlayerShotDownWhileTheGangStillFires",
       with(twoMembers, [](ShootoutFacts& f) { f.PlayerActive = f.PlayerAlive = false; }), E::StillShooting, 10},
      {"PlayerShotDownTheGangDoneFiring",
       with(twoMembers,
            [](ShootoutFacts& f) {
              f.PlayerActive = f.PlayerAlive = false;
              f.GangHasShotsLeft = false;
            }),
       E::PlayerDown, 10},
      {"PlayerDisarmedAndTheGangDown",
       with(twoMembers,
            [](ShootoutFacts& f) {
              f.PlayerActive = false;
              f.GangHasActiveMembers = false;
            }),
       E::PlayerDown, 10},
      {"GangDownWithShotsLeft", with(twoMembers, [](ShootoutFacts& f) { f.GangHasActiveMembers = false; }),
       E::GangDown, 18},
      {"EveryShotFlewBothStand",
       with(twoMembers, [](ShootoutFacts& f) { f.PlayerHasShotsLeft = f.GangHasShotsLeft = false; }), E::ShotsSpent,
       18},
      {"EveryShotFlewThePlayerDeadYetArmed",
       with(twoMembers,
            [](ShootoutFacts& f) {
              f.PlayerHasShotsLeft = f.GangHasShotsLeft = false;
              f.PlayerAlive = false;
            }),
       E::ShotsSpent, 10},
      {"BottleStanding", bottles, E::StillShooting, 10},
      {"EveryBottleMarkedAndDown",
       with(bottles, [](ShootoutFacts& f) { f.GangHasActiveItems = f.GangHasItemsNotMarkedToBeDestroyed = false; }),
       E::GangDown, 18},
      {"ABottleKnockedDownUnmarked", with(bottles, [](ShootoutFacts& f) { f.GangHasActiveItems = false; }),
       E::BothStanding, 10},
  };
  for (const Case& c : cases) {
    const E end = DuelRules::ShootoutEndOf(c.facts);
    EXPECT_EQ(end, c.end) << c.name;
    DuelRules rules;
    rules.CollectedLevelReputation = 10.0f;
    rules.MirrorDuelReputation(8.0f);
    rules.SettleDuelReputation(end, c.facts.PlayerAlive);
    EXPECT_EQ(rules.CollectedLevelReputation, c.banked) << c.name;
    const bool settled = end == E::GangDown || end == E::ShotsSpent;
    EXPECT_EQ(rules.CollectedDuelReputation, settled ? 0.0f : 8.0f) << c.name;
  }
}

// Bounty is the actor's value times its gang's multiplier, truncated toward zero, and adds up in the duel and in
// the level alike.
TEST(DuelRulesBounty, TheBountyIsTruncatedAndAddsUpInTheDuelAndTheLevel) {
  struct Case {
    int value;
    float multiplier;
    int bounty;
  };
  for (const Case c : {Case{5, 1.5f, 7}, Case{5, 0.1f, 0}, Case{5, 1.0f, 5}, Case{3, 0.99f, 2}, Case{7, 2.0f, 14},
                       Case{0, 3.0f, 0}, Case{-5, 1.5f, -7}})
    EXPECT_EQ(DuelRules::Bounty(c.value, c.multiplier), c.bounty) << c.value << " x " << c.multiplier;

  DuelRules rules;
  for (int paid : {7, 0, 14}) rules.AddBounty(paid);
  EXPECT_EQ(rules.CollectedDuelBounty, 21.0f);
  EXPECT_EQ(rules.CollectedLevelBounty, 21);
  rules.ResetDuel();
  rules.AddBounty(5);
  EXPECT_EQ(rules.CollectedDuelBounty, 5.0f);
  EXPECT_EQ(rules.CollectedLevelBounty, 26);
}

// The duel's reputation is banked or dropped at its end; the level is passed once the banked sum reaches what it
// needs, and its progress is that share.
TEST(DuelRulesReputation, TheBankedReputationPassesTheLevelAtItsRequirement) {
  DuelRules rules;
  rules.MirrorDuelReputation(12.0f);
  rules.MirrorDuelReputation(16.0f);  // the mirror follows the player; it does not add
  rules.BankDuelReputation();
  rules.MirrorDuelReputation(9.0f);
  rules.DropDuelReputation();
  EXPECT_EQ(rules.CollectedLevelReputation, 16.0f);
  EXPECT_EQ(rules.CollectedDuelReputation, 0.0f);
  struct Case {
    int needed;
    bool passed;
    float progress;
  };
  for (const Case c : {Case{32, false, 0.5f}, Case{17, false, 16.0f / 17.0f}, Case{16, true, 1.0f},
                       Case{8, true, 1.0f}, Case{0, true, 1.0f}, Case{-3, true, 1.0f}}) {
    EXPECT_EQ(rules.LevelPassed(c.needed), c.passed) << c.needed;
    EXPECT_FLOAT_EQ(rules.Progress(c.needed), c.progress) << c.needed;
  }
}

}  // namespace
