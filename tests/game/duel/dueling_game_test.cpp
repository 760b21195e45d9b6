/*
 * Plays whole levels of a small test progression through a DuelDriver and checks what they leave
 * behind: the state the game is in, the recorded events and their times, the marks on actors, the
 * stored progress and the camera framing. A played test usually runs Play to build a level,
 * StartDuel to get past the countdown, Shoot to place marks, and StepUntil to run frames until a
 * state or event appears or a time limit passes. Shots only mark their targets; the marks are
 * turned into kills, rewards and announcements once the shootout state runs. Progress, physics
 * speed and the event bus are reached through statics, so tests that play several levels end or
 * reset one before judging the next. The last tests call single rules directly, among them the
 * slow motion arithmetic, with small tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/actor_definition.h"
#include "game/actors/props/item_controller.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameter_provider.h"
#include "game/duel/duel_events.h"
#include "game/duel/level_parameters.h"
#include "game/duel/states/dueling_game_shootout_state.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/shell/application_scene.h"
#include "game/shell/physics_simulator.h"
#include "tests/game/duel/duel_driver.h"

using namespace duel_test;
namespace DuelEvents = Corvane::Dueling::DuelEvents;
using Corvane::Dueling::DuelPerformanceType;
using Corvane::Dueling::EnemyCharacterController;

namespace {

// Levels of the test progression (tests/data/content/duel), by cumulative index.
enum Level { TwoBandits, Idle, ThreeOnTwo, GangFight, Keg, Bottles, Bird, Boss, NoGangs, NoSpawners, ShortMarkers };

// Googletest builds a new fixture for each test, so every test begins with its own driver and an
// event record of its own.
class DuelTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the driver
  // without checking again that the content loaded. The loading errors are printed as the reason.
  void SetUp() override { ASSERT_TRUE(driver.Start(true)) << driver.content.errors().ToString(); }
  DuelDriver driver{DUEL_TEST_DATA_DIR "/content/duel", "DuelTest"};

  // What the aiming bar was last given, as the driver records it ("N targets").
  std::string LastTargets() const {
    // Stays empty when no such event was recorded, which then fails a comparison with a text such
    // as "2 targets" instead of passing by accident.
    std::string last;
    // The loop runs to the end without a break, so a later update overwrites an earlier one and
    // the newest is returned.
    for (const auto& e : driver.events)
      if (e.name == PlayerProgress::EVENT_UPDATE_SHOT_TARGETS) last = e.payload;
    return last;
  }
};

// The full winning path in one test: four body shots mark both bandits, the shootout carries the
// marks out, and the rewards are read only after the completion event.
TEST_F(DuelTest, ALevelWonWithPerfectShotsBanksReputationPaysBountyAndAdvancesTheStoredLevel) {
  DuelingGame* game = driver.Play(TwoBandits);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(driver.InState(game->LevelStartState.get()));
  driver.StartDuel();
  ASSERT_TRUE(driver.InState(game->PlayerInputState.get())) << "countdown entered and left in the same call";
  auto* gang = driver.Gang();
  ASSERT_EQ(gang->Members.size(), 2u);
  // Members are shot in index order because the duel's aim moves from member 0 to member 1 once
  // member 0 is marked down.
  for (int m = 0; m < 2; ++m) {
    EnemyCharacterController* member = gang->Members[m].Get();
    driver.Shoot(DuelDriver::Zone(*member, "Body"));
    driver.Shoot(DuelDriver::Zone(*member, "Body"));
    // Two body shots are enough to mark a member fatally. This is a check on the marks, before the
    // shootout has run.
    EXPECT_TRUE(member->IsMarkedDamageFatal()) << "member " << m;
  }
  ASSERT_TRUE(driver.InState(game->ShootoutState.get())) << "the last member disabled starts the shootout";
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) > 0; }, 20))
      << driver.Transcript();
  // The 40 comes from four body shots, which makes ten a shot on average. The disarming test below
  // reaches only 16 with its two hits and gets another duel instead of a completed level.
  EXPECT_FLOAT_EQ(game->CollectedLevelReputation, 40.0f);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 0);
  // The wallet begins at 25, the amount the failing test still finds, and each of the two members
  // adds 5, giving 35.
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25 + 2 * 5);
  EXPECT_FLOAT_EQ(PlayerProgress::GetRewardProgress(), 0.13f);
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_ACTOR_IS_KILLED), 2);
}

}  // namespace

namespace {

// Finds the first match at or after `from`. When there is none it answers names.size(), so callers
// must compare with the size before using the index; a `from` at or past the end gives the same
// answer.
size_t IndexOf(const std::vector<std::string>& names, const std::string& name, size_t from = 0) {
  for (size_t i = from; i < names.size(); ++i)
    if (names[i] == name) return i;
  return names.size();
}

// Win a duel of one-member gangs (or the current member onwards) with two perfect body shots per member.
void KillEveryMember(DuelDriver& d) {
  // Fires two shots a member from the first one on, so it needs a duel already open for input. The
  // magazine holds six shots, which covers a gang of up to three.
  for (const auto& m : d.Gang()->Members) {
    d.Shoot(DuelDriver::Zone(*m, "Body"));
    d.Shoot(DuelDriver::Zone(*m, "Body"));
  }
}

// Checks order and timing of a won level. The expected names must appear as a subsequence: other
// events may lie between them, but none of the listed ones may come out of turn.
TEST_F(DuelTest, TheFlowRaisesItsEventsInOrderAndTheAfterDuelWaitRunsOnGameTime) {
  DuelingGame* game = driver.Play(TwoBandits);
  ASSERT_NE(game, nullptr);
  driver.StartDuel();
  KillEveryMember(driver);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) > 0; }, 20));
  const auto names = driver.Names();
  using P = PlayerProgress;
  // Repeated names are meant. The two enabling events each stand here three times, and each entry
  // has to be met by an occurrence of its own.
  const std::vector<std::string> expected = {
      P::EVENT_SHOW_INGAME_STORE_CANVAS, P::EVENT_SHOW_LEVEL_ANNOUNCEMENT, P::EVENT_START_LEVEL, P::EVENT_START_COUNTDOWN,
      P::EVENT_ENABLE_UI_GAME_CONTROLS, P::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, P::EVENT_HIDE_LEVEL_ANNOUNCEMENT,
      P::EVENT_ENABLE_UI_GAME_CONTROLS, P::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, P::EVENT_END_COUNTDOWN,
      P::EVENT_SET_CURRENT_SHOT_END_TIME, P::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, P::EVENT_ENABLE_UI_GAME_CONTROLS,
      P::EVENT_FORCE_REGISTER_PLAYER_SHOT, P::EVENT_ACTOR_IS_KILLED, P::EVENT_ACTOR_IS_KILLED,
      P::EVENT_SHOOTOUT_COMPLETED, P::EVENT_LEVEL_COMPLETED};
  size_t at = 0;
  for (const auto& want : expected) {
    // The search starts after the previous match. Searching from the beginning each time would let
    // one recorded event satisfy several entries and would lose the order.
    size_t found = IndexOf(names, want, at);
    ASSERT_LT(found, names.size()) << want << " after position " << at << "\n" << driver.Transcript();
    at = found + 1;
  }
  // The controls go on during "StartLevelEvent" and stay on until the shootout turns them off, whoever else
  // listens: showing the controls is the screens' business, enabling them only this event's.
  const BusEvent* start = driver.Find(P::EVENT_START_LEVEL);
  const BusEvent* on = driver.Find(P::EVENT_ENABLE_UI_GAME_CONTROLS);
  ASSERT_TRUE(start && on);
  EXPECT_EQ(on->payload, "true");
  // Equal times, compared exactly, show that the controls were switched on at the same game time
  // as the level start and not a frame later.
  EXPECT_EQ(on->time, start->time);
  // Standing player, default level values: 2.5 s at quarter physics speed, a 1 s ramp, a pause of 1.75 s.
  float lastKill = 0;
  // Without a break the time of the last kill remains, and the wait is measured from there because
  // the duel is over only when the second bandit falls.
  for (const auto& e : driver.events)
    if (e.name == P::EVENT_ACTOR_IS_KILLED) lastKill = e.time;
  const BusEvent* completed = driver.Find(P::EVENT_SHOOTOUT_COMPLETED);
  ASSERT_NE(completed, nullptr);
  // The sum is 5.25 s. The pause of 1.75 s is what the SlowMotion test below gets from FinalPause
  // for a total of 3 with no entry ramp: 3 - 2.5 * 0.25 - 1 * 0.625. Three frames of tolerance
  // cover events that land on frame boundaries.
  EXPECT_NEAR(completed->time - lastKill, 2.5f + 1.0f + 1.75f, 3 * DuelDriver::FRAME);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "only the physics is slowed";
  EXPECT_GT(game->GetPlayTime(), 0.0f);
  EXPECT_FLOAT_EQ(game->GetProgress(), 1.0f);
}

// The player never shoots, so only the gang's draw can start the shootout. The test follows the
// loss from there to the failed state and the untouched progress.
TEST_F(DuelTest, AnIdlePlayerIsShotDownWhenTheGangDrawsAndTheLevelFails) {
  DuelingGame* game = driver.Play(Idle);
  ASSERT_NE(game, nullptr);
  driver.StartDuel();
  // Taken right after StartDuel, when the input state has been entered, so the 2.5 s below do not
  // include the countdown.
  const float countdownEnd = driver.Now();
  ASSERT_TRUE(driver.StepUntil([&] { return driver.InState(game->ShootoutState.get()); }, 5));
  EXPECT_NEAR(driver.Now() - countdownEnd, 2.5f, 2 * DuelDriver::FRAME) << "the gang draws; no time-out without input";
  // Firing nothing is classed the same as firing and missing everything.
  EXPECT_EQ(game->ShootoutState->DuelPerformance(), DuelPerformanceType::MissedAllShots);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_FAILED) > 0; }, 20))
      << driver.Transcript();
  EXPECT_TRUE(driver.InState(game->LevelFailedState.get()));
  EXPECT_FALSE(driver.Player()->IsActive());
  const BusEvent* clumsy = driver.Find(PlayerProgress::EVENT_SHOW_ANNOUNCEMENT);
  ASSERT_NE(clumsy, nullptr);
  EXPECT_EQ(clumsy->payload, "You Clumsy!");
  // A fallen player: 2.5 s at normal speed, then a pause of 0.75 s.
  const BusEvent* completed = driver.Find(PlayerProgress::EVENT_SHOOTOUT_COMPLETED);
  ASSERT_NE(completed, nullptr) << driver.Transcript();
  // The announcement is raised when one party is eliminated, so its time serves as the start of
  // the wait: 2.5 + 0.75 = 3.25 s.
  EXPECT_NEAR(completed->time - clumsy->time, 3.25f, 2 * DuelDriver::FRAME);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1) << "failing stores nothing";
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25);
}

// A null target is a miss that still uses a bullet. Five leave the player aiming, the sixth
// empties the magazine and starts the shootout without anyone being marked.
TEST_F(DuelTest, SixMissesFillTheMagazineStartTheShootoutAndLoseTheLevel) {
  DuelingGame* game = driver.Play(Idle);
  driver.StartDuel();
  for (int i = 0; i < 5; ++i) driver.Shoot(nullptr);
  EXPECT_TRUE(driver.InState(game->PlayerInputState.get()));
  driver.Shoot(nullptr);
  ASSERT_TRUE(driver.InState(game->ShootoutState.get()));
  driver.Shoot(nullptr);  // a seventh is ignored
  // The index counts from zero, so 5 means six shots. It would be 6 if the seventh had been taken.
  EXPECT_EQ(driver.Player()->Weapon()->MaxTargetIndex(), 5);
  EXPECT_EQ(game->ShootoutState->DuelPerformance(), DuelPerformanceType::MissedAllShots);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_FAILED) > 0; }, 20));
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1);
}

// One gun-hand hit a member is enough to end the input phase, since a member marked to be disarmed
// can no longer fight. Nobody dies here, yet the bounty is the same 5 a member as for a kill.
TEST_F(DuelTest, DisarmingBothMembersPaysBountyKeepsThePlayerStandingAndBringsUpTheNextDuel) {
  DuelingGame* game = driver.Play(TwoBandits);
  driver.StartDuel();
  for (const auto& m : driver.Gang()->Members) driver.Shoot(DuelDriver::Zone(*m, "RightHand"));
  ASSERT_TRUE(driver.InState(game->ShootoutState.get())) << "both members marked to be disarmed";
  EXPECT_GT(driver.Player()->Health, 1e30f) << "the gang only misses: the player is unkillable";
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_SHOOTOUT_COMPLETED) > 0; }, 20))
      << driver.Transcript();
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_ACTOR_IS_DISARMED), 2);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25 + 2 * 5);
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 2);
  EXPECT_FLOAT_EQ(game->CollectedLevelReputation, 16.0f) << "two gun-hand hits of 8";
  // Either state is right at this moment: the preparation ends as soon as the camera is close
  // enough, and that can already have happened when the event is seen.
  EXPECT_TRUE(driver.InState(game->DuelPreparationState.get()) || driver.InState(game->PlayerInputState.get()));
  EXPECT_TRUE(driver.Find(PlayerProgress::EVENT_HIDE_INGAME_STORE_CANVAS));
  // The count reaches 2 because the level's first duel raised the same event once. Only after this
  // second countdown starts are the members expected to be free of their disarming.
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == 2; }, 6));
  for (const auto& m : driver.Gang()->Members) EXPECT_FALSE(m->IsDisarmed()) << "the next duel starts reset";
}

// A single shot at the keg has to mark the members as well, which is why the shootout begins
// although neither was aimed at.
TEST_F(DuelTest, AKegBlastTakesTheGangWithItPayingOnlyForThePropsItDestroys) {
  DuelingGame* game = driver.Play(Keg);
  driver.StartDuel();
  auto* gang = driver.Gang();
  ASSERT_EQ(gang->Items.size(), 2u);
  driver.Shoot(DuelDriver::Zone(*gang->Items[0], "Zone"));
  ASSERT_TRUE(driver.InState(game->ShootoutState.get())) << "marking the keg starts the shootout at once";
  // Still marks only: the members are alive here and are found dead after the shootout has run.
  for (const auto& m : gang->Members) EXPECT_TRUE(m->IsMarkedDamageFatal());
  ASSERT_TRUE(driver.StepUntil([&] { return game->ShootoutState->IsWaitingAfterDuel(); }, 20)) << driver.Transcript();
  for (const auto& m : gang->Members) EXPECT_FALSE(m->IsAlive());
  EXPECT_FALSE(gang->Items[1]->IsAlive()) << "the bottle went with the blast";
  std::vector<std::string> killed;
  for (const auto& e : driver.events)
    if (e.name == PlayerProgress::EVENT_ACTOR_IS_KILLED) killed.push_back(e.payload);
  // The whole list is compared, so both the order, keg before bottle, and the silence about the
  // members are checked.
  EXPECT_EQ(killed, (std::vector<std::string>{"Keg", "Bottle"})) << "members killed by the blast are not announced";
  // The start of 25 plus 3 for the two props. Any bounty for the members would show up as a larger
  // sum.
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25 + 2 + 1);
}

// Plays four duels so that both rotations wrap. Gangs go by duel % 3 and spawners by duel % 2, so
// the fourth duel, number 3, brings gang 0 back on spawner 1, where it did not stand the first
// time.
TEST_F(DuelTest, ThreeGangsOnTwoSpawnersAreMetInTurnWithTheCameraFramingGangAndPlayer) {
  DuelingGame* game = driver.Play(ThreeOnTwo);
  ASSERT_EQ(game->Gangs().size(), 3u);
  ASSERT_EQ(game->EnemySpawners.size(), 2u);
  // Drops the height, so that gang and spawner are compared by their place on the ground alone.
  auto flat = [](engine::Vector3 v) { return engine::Vector3(v.x, 0, v.z); };
  auto* rig = Corvane::Controlling::Application::Instance().CurrentScene()->CurrentCameraController();
  ASSERT_NE(rig, nullptr);
  driver.StartDuel();
  for (int duel = 0; duel < 4; ++duel) {
    SCOPED_TRACE(duel);
    EXPECT_EQ(game->CurrentGang(), game->Gangs()[duel % 3].Get());
    engine::Transform* spawner = game->EnemySpawners[duel % 2].Get();
    EXPECT_LT(engine::Vec3::Distance(flat(game->CurrentGang()->transform().position()), flat(spawner->position())), 1e-4f);
    // Exactly one gang is switched on at a time; the other two must be inactive while they wait
    // for their turn.
    for (int g = 0; g < 3; ++g) EXPECT_EQ(game->Gangs()[g]->gameObject().activeSelf(), g == duel % 3);
    // The camera's destination is beside the gang's anchor, level with it and turned from it no further than
    // keeps the gang clear of the controls strip, set back along the line through the player, with a field of
    // view that holds both.
    ASSERT_FALSE(rig->currentParameters().empty());
    // The first entry is taken as the framing the camera is heading for. The emptiness check above
    // has to stay a fatal one, because front() on an empty container is undefined.
    const auto& framing = *rig->currentParameters().front();
    ASSERT_TRUE(framing.Target);
    const engine::Vector3 anchor = game->CurrentGang()->CameraParameterProvider->transform().position();
    EXPECT_NEAR(framing.Target->position().y, anchor.y, 1e-4f);
    EXPECT_GT(engine::Vec3::Distance(framing.Target->position(), anchor), 0.1f) << "the aim moves off the strip";
    EXPECT_LT(engine::Vec3::Distance(framing.Target->position(), anchor), 3.0f);
    EXPECT_TRUE(std::isfinite(framing.FieldOfView) && framing.FieldOfView > 1 && framing.FieldOfView < 120);
    // Distance is negative when the camera is set back from its target. With the player 4 units
    // from the target it must be below -4, which puts the camera behind the player and keeps both
    // in view.
    EXPECT_LT(framing.Distance, -engine::Vec3::Distance(framing.Target->position(),
                                                        driver.Player()->CameraParameterProvider->transform().position()));
    KillEveryMember(driver);
    // One countdown was raised at the start of the level and one more follows each finished duel,
    // so after duel 0 the count is 2 and after duel 3 it is 5.
    ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == duel + 2; }, 20))
        << driver.Transcript();
    EXPECT_TRUE(rig->IsCloseToDestination()) << "the next duel begins once the camera is there";
    // StartDuel is used only for the first duel. The later ones are released from their countdown
    // by hand, so that the next pass can shoot.
    driver.Raise(PlayerProgress::EVENT_END_COUNTDOWN);
  }
}

// Unlike the other duels, this one lets the player pick any member at any time. The shots go to
// member 2, then 0, then 1, to show that the order does not matter and that only the whole gang
// being disabled ends the input.
TEST_F(DuelTest, TheGangFightOffersEveryMemberAndStartsTheShootoutOnlyWhenNoneCanFight) {
  DuelingGame* game = driver.Play(GangFight);
  // The cast checks that the level's content built the gang fight kind of game; the plain kind
  // would make the rest of the test meaningless.
  ASSERT_NE(dynamic_cast<Corvane::Dueling::GangFightDuelingGame*>(game), nullptr);
  const BusEvent* published = nullptr;
  // Keeps the last update published while the level was set up. The pointer leads into the
  // driver's event record, so it is read before StartDuel adds to it.
  for (const auto& e : driver.events)
    if (e.name == PlayerProgress::EVENT_UPDATE_SHOT_TARGETS) published = &e;
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->payload, "3 targets") << "one zone per member, no items";
  driver.StartDuel();
  auto& members = driver.Gang()->Members;
  driver.Shoot(DuelDriver::Zone(*members[2], "Body"));
  driver.Shoot(DuelDriver::Zone(*members[2], "Body"));
  ASSERT_TRUE(members[2]->IsMarkedDamageFatal());
  EXPECT_EQ(LastTargets(), "2 targets") << "a member marked down leaves the bar";
  // The repeat uses up a bullet although it changes nothing else, so it counts in the total
  // checked at the end.
  driver.Shoot(DuelDriver::Zone(*members[2], "Body"));  // a repeat at a member already down
  EXPECT_EQ(driver.Gang()->CurrentMemberIndex(), 0) << "only a member newly disabled at the index moves it";
  driver.Shoot(DuelDriver::Zone(*members[0], "RightHand"));
  EXPECT_TRUE(driver.InState(game->PlayerInputState.get())) << "member 1 is untouched";
  EXPECT_EQ(LastTargets(), "1 targets") << "so does a member marked to be disarmed";
  driver.Shoot(DuelDriver::Zone(*members[1], "RightHand"));
  EXPECT_TRUE(driver.InState(game->ShootoutState.get())) << "no member left able to fight";
  // Two shots and a repeat at member 2 and one each at members 0 and 1 make five, indexes 0 to 4.
  // With a slot left, the shootout cannot have been started by an empty magazine.
  EXPECT_EQ(driver.Player()->Weapon()->MaxTargetIndex(), 4) << "with a bullet to spare";
}

// The duel moves on to the next member only when a shot newly disables the current one; a shot at a member that is
// already marked down (a record aimed before it fell) must not pass over the member still to be shot.
TEST_F(DuelTest, ARepeatShotAtAMemberAlreadyDownKeepsTheNextMemberInAim) {
  DuelingGame* game = driver.Play(TwoBandits);
  ASSERT_NE(game, nullptr);
  driver.StartDuel();
  auto& members = driver.Gang()->Members;
  ASSERT_EQ(members.size(), 2u);
  driver.Shoot(DuelDriver::Zone(*members[0], "Body"));
  driver.Shoot(DuelDriver::Zone(*members[0], "Body"));
  ASSERT_TRUE(members[0]->IsMarkedDamageFatal());
  ASSERT_EQ(driver.Gang()->CurrentMemberIndex(), 1);
  // An empty magazine starts the shootout by itself. One bullet goes to the repeat and one must
  // remain, otherwise the state check at the end would fail for a reason unrelated to the aim.
  ASSERT_GE(driver.Player()->Weapon()->UnassignedTargetCount(), 2) << "the repeat must not empty the magazine";
  driver.Shoot(DuelDriver::Zone(*members[0], "Body"));
  EXPECT_EQ(driver.Gang()->CurrentMemberIndex(), 1);
  EXPECT_TRUE(driver.InState(game->PlayerInputState.get())) << "member 1 is still to be shot";
}

// Each broken level must be refused twice: PrepareLevel throws, and PrepareGame on the game that
// remains only logs and leaves it without a state.
TEST_F(DuelTest, AnUnplayableLevelCreatesNothingAndRefusesToBePrepared) {
  struct Case {
    Level level;
    const char* problem;
  };
  const Case cases[] = {{NoGangs, "There are no gangs in the enemy list!"},
                        {NoSpawners, "the level's game has no EnemySpawners"},
                        {ShortMarkers, "has 3 Members but its template"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // A new capture for each case, so a line logged for an earlier level cannot satisfy the checks
    // of a later one.
    engine::LogCapture log;
    EXPECT_THROW(driver.Manager().PrepareLevel(c.level), engine::ArgumentException);
    EXPECT_TRUE(log.Contains(c.problem));
    DuelingGame* game = driver.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsInitialized());
    game->PrepareGame();
    EXPECT_TRUE(log.Contains("Cannot prepare a level that failed to set up"));
    EXPECT_EQ(game->ActiveState(), nullptr);
    // A frame is run before the searches, so that anything the refused setup left for the next
    // frame would be found too.
    driver.Step();
    EXPECT_TRUE(driver.world.FindObjectsOfType<Corvane::Dueling::CharacterController>(true).empty());
    EXPECT_TRUE(driver.world.FindObjectsOfType<Corvane::Dueling::Gang>(true).empty());
    EXPECT_TRUE(driver.world.FindObjectsOfType<Corvane::Dueling::WeaponController>(true).empty());
  }
}

// Two kinds of leftovers are looked for: objects that pile up over level changes, and a gun that
// stays in the world after being refused or replaced.
TEST_F(DuelTest, ALevelChangeDestroysWhatTheLevelCreatedAndARefusedGunIsNotLeftBehind) {
  // Set before Play, so the level is built while the stored weapon id is unknown. The player must
  // still end up with one gun.
  PlayerProgress::SetCurrentWeaponId("a gun no definition has");
  driver.Play(Keg);
  driver.Step();
  // The baseline is counted after a frame, as in the loop below, so both counts are taken at the
  // same point of a level's life.
  const size_t objects = driver.world.objectCount();
  const size_t guns = driver.world.FindObjectsOfType<Corvane::Dueling::WeaponController>(true).size();
  EXPECT_EQ(guns, 3u) << "the player's and the two members'";
  // Three repeats of the same level must return to the same count; one forgotten object a change
  // would show at once.
  for (int i = 0; i < 3; ++i) {
    driver.Play(Keg);
    driver.Step();
    EXPECT_EQ(driver.world.objectCount(), objects) << "level change " << i;
  }
  PlayerProgress::SetCurrentWeaponId("test_silver");
  driver.Raise(PlayerProgress::EVENT_FORCE_END_GAME);  // the menu button: level start is entered afresh
  driver.Game()->PrepareGame();
  driver.Step();
  EXPECT_EQ(driver.Player()->Weapon()->Definition->Id, "test_silver");
  // The player now holds another gun, but the total is unchanged, so the gun it replaced has gone.
  EXPECT_EQ(driver.world.FindObjectsOfType<Corvane::Dueling::WeaponController>(true).size(), guns);
}

// The player does not shoot, so the gang draws and its member has more bullets than there are
// zones to aim at. The spare ones must stay unused instead of going to a zone a second time.
TEST_F(DuelTest, AGangWithALargerMagazineThanThePlayerHasZonesAimsAtEachZoneOnceAndStops) {
  DuelingGame* game = driver.Play(Boss);
  driver.StartDuel();
  ASSERT_TRUE(driver.StepUntil([&] { return driver.InState(game->ShootoutState.get()); }, 5));
  auto* weapon = driver.Gang()->Members[0]->Weapon();
  std::vector<const Corvane::Dueling::ShotTarget*> aimed;
  // Slots without a shot or without a target are passed over, so only real aims are counted.
  for (const auto& shot : weapon->AimedTargets())
    if (shot && shot->Target) aimed.push_back(shot->Target.Get());
  EXPECT_FALSE(aimed.empty());
  EXPECT_LE(aimed.size(), driver.Player()->AvailableTargets().size());
  // adjacent_find sees only neighbours, so the pointers are sorted to bring equal ones together.
  // The order itself has no meaning.
  std::sort(aimed.begin(), aimed.end());
  EXPECT_EQ(std::adjacent_find(aimed.begin(), aimed.end()), aimed.end()) << "no zone twice";
  EXPECT_TRUE(driver.Player()->IsMarkedDamageFatal() || driver.Player()->IsMarkedToBeDisarmed);
}

TEST_F(DuelTest, ARowOfBottlesHasNoFramingSoTheCameraKeepsTheAnchorsOwnAndTheDuelGoesOn) {
  // Opened before Play because the framing is worked out, and its refusal logged, while the level
  // is being set up.
  engine::LogCapture log;
  DuelingGame* game = driver.Play(Bottles);
  auto& own = *driver.Gang()->CameraParameterProvider->Parameters;
  EXPECT_TRUE(log.Contains("No duel framing of gang"));
  EXPECT_EQ(own.FieldOfView, 50.0f);
  EXPECT_EQ(own.Distance, 0.0f);
  driver.StartDuel();
  for (const auto& item : driver.Gang()->Items) driver.Shoot(DuelDriver::Zone(*item, "Zone"));
  // The shootout may already be running after the last bottle. The second half of the condition
  // runs frames, for up to a second, only if it is not.
  ASSERT_TRUE(driver.InState(game->ShootoutState.get()) ||
              driver.StepUntil([&] { return driver.InState(game->ShootoutState.get()); }, 1));
  EXPECT_EQ(game->ShootoutState->DuelPerformance(), DuelPerformanceType::ShotAllFourItems);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) > 0; }, 20))
      << driver.Transcript();
  const BusEvent* announcement = driver.Find(PlayerProgress::EVENT_SHOW_ANNOUNCEMENT);
  ASSERT_NE(announcement, nullptr) << driver.Transcript();
  EXPECT_EQ(announcement->payload, "Sharpshooter!");
}

// Two ways of resetting are covered. The gang's own Reset is checked inside a round, and
// ResetCurrentDuel at its end is checked by the first expectations of the next round.
TEST_F(DuelTest, ABirdIsPutBackAboveTheGroundWithItsBodyAtItsAuthoredPoseAfterEveryReset) {
  DuelingGame* game = driver.Play(Bird);
  auto* gang = driver.Gang();
  ASSERT_EQ(gang->ExtraItems.size(), 1u);
  Corvane::Dueling::ActorController* bird = gang->ExtraItems[0].Get();
  auto* body = DuelDriver::Zone(*bird, "Zone")->Body.Get();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NEAR(bird->transform().position().y, 12.0f, 1e-3f) << "12 above the ground under its marker";
    EXPECT_LT(engine::Vec3::Distance(body->transform().localPosition(), engine::Vector3(0)), 1e-5f);
    // The damage is far more than is needed, so the bird surely falls. The body alone is followed,
    // because it is the part that tumbles.
    bird->DecreaseHealth(1000, false);  // shot down: it tumbles to the ground
    driver.StepSeconds(2);
    // Below half of the starting height of 12 the body has clearly left its pose, so the checks
    // after the reset cannot pass just because nothing moved.
    EXPECT_LT(body->transform().position().y, 6.0f);
    // The gang's own reset puts the body back where it was authored in the bird, not at the gang's origin.
    gang->Reset();
    EXPECT_LT(engine::Vec3::Distance(body->transform().localPosition(), engine::Vector3(0)), 1e-5f);
    EXPECT_NEAR(body->transform().position().y, 12.0f, 1e-3f);
    game->ResetCurrentDuel();
  }
}

// The framing is spoiled for gang 1, which is met second, so the first duel runs as usual and only
// the preparation after it has to fall back on its time limit.
TEST_F(DuelTest, TheDuelPreparationStartsTheCountdownAfterItsTimeLimitWhenTheCameraCannotArrive) {
  DuelingGame* game = driver.Play(ThreeOnTwo);
  // A distance is never below zero, so a proximity of -1 cannot be met however near the camera
  // comes.
  game->Gangs()[1]->CameraParameterProvider->Parameters->TargetReachEventProximity = -1;  // never close
  driver.StartDuel();
  KillEveryMember(driver);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.InState(game->DuelPreparationState.get()); }, 20));
  engine::LogCapture log;
  const float entered = driver.Now();
  // The cap of 10 s only keeps the test from running on; the expected moment is the game's own
  // limit, compared in the next check.
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == 2; }, 10));
  EXPECT_NEAR(driver.Now() - entered, game->CameraArrivalTimeLimit, 2 * DuelDriver::FRAME);
  EXPECT_TRUE(log.Contains("The camera did not reach the duel framing within"));
}

// Same seed, same inputs: the same events at the same times, the same marks.
TEST(DuelDeterminism, SameSeedAndInputsGiveTheSameTranscript) {
  // Everything is built anew inside the lambda, so the two runs share no driver. It uses EXPECT,
  // since the ASSERT macros need a function that returns void.
  auto run = [] {
    DuelDriver d(DUEL_TEST_DATA_DIR "/content/duel", "DuelTest");
    EXPECT_TRUE(d.Start(true));
    // Seeded after Start, so whatever starting up draws cannot shift the numbers the levels get.
    // The three levels then draw from one sequence, which makes their order part of the result.
    engine::Random::InitState(7);
    std::string out;
    for (int level : {GangFight, Idle, Boss}) {
      // Cleared before each level, so every transcript holds one level and the count of finished
      // shootouts starts from zero.
      d.events.clear();
      d.Play(level);
      d.StartDuel();
      d.Shoot(DuelDriver::Zone(*d.Gang()->Members[0], "LeftArm"), 0.3f);
      d.StepUntil([&] { return d.Count(PlayerProgress::EVENT_SHOOTOUT_COMPLETED) > 0; }, 20);
      // The marks are added because a transcript shows only events, and two runs could say the
      // same while the gang aimed at different zones.
      out += d.Transcript() + "marked " + Corvane::Core::FloatText(d.Player()->MarkedDamage()) + "\n";
    }
    return out;
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  // Two runs in which nothing happened would be equal as well. This makes sure that at least one
  // shootout was played to its end.
  EXPECT_NE(first.find("ShootoutCompletedEvent"), std::string::npos);
}

}  // namespace

namespace {

// A stand-in for the gameplay screen, following the rule both sides keep: showing the controls on
// "StartLevelEvent" never disables them; only "EnableUiGameControlsEvent" sets the flag.
struct ControlsStandIn : engine::Object {
  // Set only by the level start. Keeping it apart from `enabled` lets the test tell showing from
  // enabling.
  bool shown = false;
  bool enabled = false;
  // The delegates capture this object, so it must be taken off the bus before it is destroyed. The
  // names "show" and "enable" are what they are removed by.
  void Listen() {
    auto* bus = Corvane::Core::EventManager::Instance();
    bus->StartListening(DuelEvents::StartLevel, engine::Delegate<void()>::Make(this, "show", [this] { shown = true; }));
    bus->StartListening(DuelEvents::EnableUiGameControls,
                        engine::Delegate<void(bool)>::Make(this, "enable", [this](bool v) { enabled = v; }));
  }
};

// Registers the screen once before and once after the game, so the result cannot depend on which
// of them hears the level start first.
TEST_F(DuelTest, TheControlsAreOnAfterStartLevelWhicheverListenerRegisteredFirst) {
  for (bool screenFirst : {true, false}) {
    SCOPED_TRACE(screenFirst ? "screen registered before the game" : "screen registered after the game");
    ControlsStandIn screen;
    if (screenFirst) screen.Listen();
    DuelingGame* game = driver.Play(TwoBandits);
    if (!screenFirst) screen.Listen();
    driver.Raise(PlayerProgress::EVENT_START_LEVEL);
    EXPECT_TRUE(screen.shown);
    EXPECT_TRUE(screen.enabled);
    EXPECT_TRUE(driver.InState(game->PlayerInputState.get()));
    auto* bus = Corvane::Core::EventManager::Instance();
    // The screen is a local of this pass, and the bus would be left with callbacks into a dead
    // object. The empty bodies differ from the registered ones, so a listener is identified by its
    // object and name, not by its function.
    bus->StopListening(DuelEvents::StartLevel, engine::Delegate<void()>::Make(&screen, "show", [] {}));
    bus->StopListening(DuelEvents::EnableUiGameControls,
                       engine::Delegate<void(bool)>::Make(&screen, "enable", [](bool) {}));
  }
}

// The menu button ends the level from any moment: the after-duel routine stops, the physics runs at full speed
// again, the level's counters are back to their start and the game rests.
TEST_F(DuelTest, ForceEndGameDuringTheSlowMotionStopsItAndRestsTheGame) {
  DuelingGame* game = driver.Play(ThreeOnTwo);
  driver.StartDuel();
  KillEveryMember(driver);
  ASSERT_TRUE(driver.StepUntil([&] { return game->ShootoutState->IsWaitingAfterDuel(); }, 10));
  // Half a minute is not needed here: these are 30 frames, enough to leave the moment of
  // elimination and be inside the slowed phase.
  driver.Step(30);
  ASSERT_LT(Corvane::Core::PhysicsSimulator::SimulationSpeed, 1.0f) << "in slow motion";
  ASSERT_GT(game->CollectedLevelReputation, 0.0f);
  driver.Raise(PlayerProgress::EVENT_FORCE_END_GAME);
  EXPECT_TRUE(driver.InState(game->PauseState.get()));
  EXPECT_FALSE(game->ShootoutState->IsWaitingAfterDuel());
  EXPECT_EQ(Corvane::Core::PhysicsSimulator::SimulationSpeed, 1.0f);
  EXPECT_EQ(game->CollectedLevelReputation, 0.0f);
  EXPECT_EQ(game->CurrentGangIndex(), 0);
  EXPECT_EQ(game->LevelStartTime, -1.0f);
  // Remembers how many events there are, so that only those raised after the forced end are looked
  // at.
  const size_t before = driver.events.size();
  // The after-duel wait lasts about 5.25 s with default values, so 8 s are long enough for a
  // routine that was still running to betray itself by its event.
  driver.StepSeconds(8);
  for (const auto& name : driver.Names(before)) EXPECT_NE(name, PlayerProgress::EVENT_SHOOTOUT_COMPLETED);
}

// The failure screen's retry resets the level without leaving the failed state; only entering the gameplay view
// starts the level again.
TEST_F(DuelTest, ResetLevelKeepsTheFailedStateUntilTheLevelIsPreparedAgain) {
  // Starts from a level lost by idling, which leaves the player inactive. That is why finding him
  // active after ResetLevel shows that the duel was reset, although the state has not changed.
  DuelingGame* game = driver.Play(Idle);
  driver.StartDuel();
  ASSERT_TRUE(driver.StepUntil([&] { return driver.InState(game->LevelFailedState.get()); }, 20));
  game->ResetLevel();
  EXPECT_TRUE(driver.InState(game->LevelFailedState.get()));
  EXPECT_TRUE(driver.Player()->IsActive()) << "the duel was reset";
  game->PrepareGame();
  EXPECT_TRUE(driver.InState(game->LevelStartState.get()));
}

}  // namespace

// Rules of the duel that a played duel reaches only in rare corners, one table per rule.
namespace {

// The performance is classified from the marks when the shootout starts, and each class has its announcement.
TEST_F(DuelTest, ThePerformanceFollowsTheMarksAndNamesItsAnnouncement) {
  // Each row gives a level, a way to place marks, and the class and text expected from them. The
  // marks are placed after StartDuel and judged without waiting for the shootout to play out.
  struct Case {
    const char* name;
    Level level;
    // Marks the duel as the player's shots would; `gang` is the current gang.
    std::function<void(DuelDriver&, Corvane::Dueling::Gang& gang)> mark;
    DuelPerformanceType performance;
    const char* announcement;
  };
  // Builds a marking function that brings the gang's gross marks to a chosen multiple of its total
  // health. The factor is captured by value, since the inner function lives on in the table after
  // this one has returned.
  auto overkill = [](float timesTotal) {
    return [timesTotal](DuelDriver& d, Corvane::Dueling::Gang& gang) {
      d.Shoot(DuelDriver::Zone(*gang.Members[0], "Body"));  // a hit, so not every shot misses
      // What the first shot marked is taken off. With a total health of 200 and 60 marked, 2.01
      // leaves 342 and 2.0 leaves 340, for sums of 402 and 400: just above twice the health, and
      // exactly twice.
      const float rest = timesTotal * gang.TotalMemberHealth() - gang.MarkedGrossDamage();
      gang.Members[1]->MarkDamage(rest, nullptr);
    };
  };
  auto bottles = [](size_t shot) {
    return [shot](DuelDriver& d, Corvane::Dueling::Gang& gang) {
      for (size_t i = 0; i < shot; ++i) d.Shoot(DuelDriver::Zone(*gang.Items[i], "Zone"));
    };
  };
  const Case cases[] = {
      {"NoShotAtAll", TwoBandits, [](DuelDriver&, Corvane::Dueling::Gang&) {}, DuelPerformanceType::MissedAllShots,
       "You Clumsy!"},
      {"MoreThanTwiceTheGangsHealth", TwoBandits, overkill(2.01f), DuelPerformanceType::DoubleDamage, "Double Damage!"},
      {"ExactlyTwiceIsNotDouble", TwoBandits, overkill(2.0f), DuelPerformanceType::NothingSpecial, ""},
      {"DoubleButThePlayerIsMarkedToFall", TwoBandits,
       [&](DuelDriver& d, Corvane::Dueling::Gang& gang) {
         overkill(3.0f)(d, gang);
         // Marking the player with his full health means he would fall too, and then even three
         // times the gang's health earns no special class.
         d.Player()->MarkDamage(static_cast<float>(d.Player()->FullHealth()), nullptr);
       },
       DuelPerformanceType::NothingSpecial, ""},
      {"EveryBottleMarked", Bottles, bottles(4), DuelPerformanceType::ShotAllFourItems, "Sharpshooter!"},
      {"ABottleLeft", Bottles, bottles(3), DuelPerformanceType::NothingSpecial, ""},
  };
  for (const Case& c : cases) {
    DuelingGame* game = driver.Play(c.level);
    ASSERT_NE(game, nullptr) << c.name;
    driver.StartDuel();
    c.mark(driver, *driver.Gang());
    const DuelPerformanceType performance = game->ComputeDuelPerformance();
    EXPECT_EQ(performance, c.performance) << c.name;
    // Compares the characters and not the pointers. A class without an announcement gives an empty
    // text, not null.
    EXPECT_STREQ(corvane::Dueling::GameState::DuelingGameShootoutState::AnnouncementFor(performance), c.announcement)
        << c.name;
    // Ends the level whether or not the marks had started a shootout, so no after-duel routine
    // runs on into the next case.
    driver.Raise(PlayerProgress::EVENT_FORCE_END_GAME);
  }
}

// A played "Double Damage!": the announcement is raised when one party is eliminated.
TEST_F(DuelTest, ADuelWonWithMoreThanTwiceTheGangsHealthAnnouncesDoubleDamage) {
  DuelingGame* game = driver.Play(TwoBandits);
  driver.StartDuel();
  auto* gang = driver.Gang();
  driver.Shoot(DuelDriver::Zone(*gang->Members[0], "Body"));
  driver.Shoot(DuelDriver::Zone(*gang->Members[0], "Body"));
  // Placed after member 0 is already down and before member 1 is shot, because the class is worked
  // out when the last shot starts the shootout. A mark added later would come too late to count.
  gang->Members[0]->MarkDamage(2.5f * gang->TotalMemberHealth(), nullptr);  // an overkill the bar cannot show
  driver.Shoot(DuelDriver::Zone(*gang->Members[1], "Body"));
  driver.Shoot(DuelDriver::Zone(*gang->Members[1], "Body"));
  ASSERT_TRUE(driver.InState(game->ShootoutState.get()));
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Find(PlayerProgress::EVENT_SHOW_ANNOUNCEMENT) != nullptr; }, 10))
      << driver.Transcript();
  EXPECT_EQ(driver.Find(PlayerProgress::EVENT_SHOW_ANNOUNCEMENT)->payload, "Double Damage!");
}

// A gang without members is over once no item is alive. Its reputation is banked only when every item was
// marked to be destroyed; an item brought down without a mark (as by a blast) leaves "both parties alive".
TEST_F(DuelTest, AMemberlessGangBanksOnlyWhenEveryItemWasMarked) {
  // Each case knocks down all four bottles, but by different means. Only the number marked by the
  // player's shots decides whether the duel pays.
  struct Case {
    const char* name;
    size_t marked;  // bottles shot by the player; the others are knocked down unmarked
    bool banked;
  };
  const Case cases[] = {{"AllFourMarked", 4, true}, {"ThreeMarkedOneKnockedDown", 3, false},
                        {"NoneMarkedAllKnockedDown", 0, false}};
  for (const Case& c : cases) {
    DuelingGame* game = driver.Play(Bottles);
    driver.StartDuel();
    auto* gang = driver.Gang();
    for (size_t i = 0; i < c.marked; ++i) driver.Shoot(DuelDriver::Zone(*gang->Items[i], "Zone"));
    // With fewer than four bottles marked the gang can still be shot at, so the shootout has not
    // begun and is entered by hand.
    if (!driver.InState(game->ShootoutState.get())) game->ShootoutState->Activate();
    // Takes up where the shots ended: with three marked, only bottle 3 is brought down here.
    // Damage is done directly, so the item dies without ever carrying a mark.
    for (size_t i = c.marked; i < gang->Items.size(); ++i) gang->Items[i]->DecreaseHealth(1000.0f, true);
    engine::LogCapture log;
    const float before = game->CollectedLevelReputation;
    ASSERT_TRUE(driver.StepUntil([&] { return game->ShootoutState->IsWaitingAfterDuel(); }, 10))
        << c.name << "\n" << driver.Transcript();
    // The log line must appear exactly once in the cases that do not pay and not at all in the one
    // that does.
    EXPECT_EQ(log.Count("******** Both parties are alive at the end of the duel ***** "), c.banked ? 0 : 1) << c.name;
    if (c.banked) {
      EXPECT_GT(game->CollectedLevelReputation, before) << c.name;
    } else {
      EXPECT_EQ(game->CollectedLevelReputation, before) << c.name;
    }
    driver.Raise(PlayerProgress::EVENT_FORCE_END_GAME);
  }
}

// A kill pays the bounty of the actor's and its gang's definitions (the arithmetic of truncation is in the rules'
// own test) into the duel, the wallet and the event; nothing is earned at 0.
TEST_F(DuelTest, TheBountyIsTruncatedAndAZeroBountyEarnsNothing) {
  struct Case {
    int value;
    float multiplier;
    int bounty;
  };
  // 5 * 1.5 = 7.5 is cut to 7, and 5 * 0.1 = 0.5 is cut to 0, which is the case where no event may
  // be raised.
  const Case cases[] = {{5, 1.5f, 7}, {5, 0.1f, 0}};
  DuelingGame* game = driver.Play(TwoBandits);
  auto* gang = driver.Gang();
  auto* member = gang->Members[0].Get();
  // The definitions belong to this test's own content, loaded for it alone.
  auto& gangKind = const_cast<Corvane::Dueling::GangDefinition&>(*gang->Definition);
  auto& memberKind = const_cast<Corvane::Dueling::ActorDefinition&>(*member->Definition);
  for (const Case& c : cases) {
    gangKind.BountyMultiplier = c.multiplier;
    memberKind.BountyValue = c.value;
    // Wallet and duel bounty are read before each kill, because they add up over the cases and
    // only the difference belongs to this one.
    const int wealth = PlayerProgress::GetPlayerWealth();
    const float collected = game->CollectedDuelBounty;
    const size_t from = driver.events.size();
    engine::LogCapture log;
    // Called directly, with no shot and no shootout, so the same member can be reported killed
    // once for each case.
    game->OnActorKilled(member);
    const std::string line = "Actor died: Bandit. Adding bounty " + std::to_string(c.bounty);
    EXPECT_EQ(log.Count(line), 1) << line << "\n" << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(PlayerProgress::GetPlayerWealth() - wealth, c.bounty) << c.value << " x " << c.multiplier;
    EXPECT_FLOAT_EQ(game->CollectedDuelBounty - collected, static_cast<float>(c.bounty));
    // Searches only the events after `from`; otherwise the second case would find the money earned
    // in the first.
    const BusEvent* earned = driver.Find(PlayerProgress::EVENT_MONEY_EARNED, from);
    if (c.bounty > 0) {
      ASSERT_NE(earned, nullptr) << c.value << " x " << c.multiplier;
      EXPECT_EQ(earned->payload, std::to_string(c.bounty));
    } else {
      EXPECT_EQ(earned, nullptr) << c.value << " x " << c.multiplier << ": no event for nothing earned";
    }
  }
}

// The next member once per member, then none with the index left on the last.
TEST_F(DuelTest, SwitchToNextMemberWalksTheMembersOnceAndThenAnswersNone) {
  // The cases cover gangs of three, two, one and no members, since the end of the walk is where
  // the sizes differ.
  struct Case {
    Level level;
    size_t members;
  };
  for (const Case& c : {Case{TwoBandits, 2}, Case{GangFight, 3}, Case{ThreeOnTwo, 1}, Case{Bottles, 0}}) {
    driver.Play(c.level);
    auto* gang = driver.Gang();
    ASSERT_EQ(gang->Members.size(), c.members) << c.level;
    gang->Reset();
    // Member 0 is current after Reset, so a gang of three answers twice, with members 1 and 2, and
    // a gang of one or none skips the loop.
    for (size_t i = 1; i < c.members; ++i) {
      EXPECT_EQ(gang->SwitchToNextMember(), gang->Members[i].Get()) << c.level << " member " << i;
      EXPECT_EQ(gang->CurrentMemberIndex(), static_cast<int>(i));
    }
    // An empty gang keeps the index 0; members - 1 would make it -1.
    const int last = c.members > 0 ? static_cast<int>(c.members) - 1 : 0;
    // Asked twice, because the first refusal must not move the index or start the walk over.
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(gang->SwitchToNextMember(), nullptr) << c.level;
      EXPECT_EQ(gang->CurrentMemberIndex(), last) << c.level;
    }
  }
}

// What a gang without members answers about its members.
TEST_F(DuelTest, AGangWithoutMembersHasNoMemberTotals) {
  driver.Play(Bottles);
  driver.StartDuel();
  auto* gang = driver.Gang();
  ASSERT_TRUE(gang->Members.empty());
  // Puts a mark on the gang's item first, so the zero expected of MarkedGrossDamage shows that
  // items are left out and not merely that nothing was marked.
  driver.Shoot(DuelDriver::Zone(*gang->Items[0], "Zone"));  // marks on an item are not a member's
  struct Case {
    const char* name;
    float value, expected;
  };
  // Flags and counts are turned into floats so that one table holds them all. The last rows expect
  // 1: with nobody in the gang, nobody is left able to fight, while its items are still active.
  const Case cases[] = {
      {"TotalMemberHealth", gang->TotalMemberHealth(), 0.0f},
      {"MarkedGrossDamage", gang->MarkedGrossDamage(), 0.0f},
      {"AnyMemberHasTargets", static_cast<float>(gang->AnyMemberHasTargets()), 0.0f},
      {"HasActiveMembers", static_cast<float>(gang->HasActiveMembers()), 0.0f},
      {"HasAliveMembers", static_cast<float>(gang->HasAliveMembers()), 0.0f},
      {"HasNonDisarmedMembers", static_cast<float>(gang->HasNonDisarmedMembers()), 0.0f},
      {"MarkedActiveMemberCount", static_cast<float>(gang->MarkedActiveMemberCount()), 0.0f},
      {"DisarmedMemberCount", static_cast<float>(gang->DisarmedMemberCount()), 0.0f},
      {"NoMemberLeftAbleToFight", static_cast<float>(gang->NoMemberLeftAbleToFight()), 1.0f},
      {"CurrentMemberIsNone", static_cast<float>(gang->CurrentMember() == nullptr), 1.0f},
      {"HasActiveItems", static_cast<float>(gang->HasActiveItems()), 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

// The physics speed of the slow motion over time: a ramp down over `pre`, `duration` at ts, a ramp back over
// `post`; an empty ramp is skipped. And the pause after it, which makes up the physics time the phases let pass.
TEST(SlowMotion, TheRampsFollowEntryHoldAndExit) {
  using corvane::Dueling::GameState::DuelingGameShootoutState;
  struct Case {
    float pre, elapsed, speed;
  };
  // ts 0.25, duration 2.5, post 1.
  const Case cases[] = {
      {1.0f, 0.0f, 1.0f},    {1.0f, 0.5f, 0.625f}, {1.0f, 0.9f, 0.325f}, {1.0f, 1.0f, 0.25f},
      {1.0f, 2.0f, 0.25f},   {1.0f, 3.49f, 0.25f}, {1.0f, 3.5f, 0.25f},  {1.0f, 4.0f, 0.625f},
      {1.0f, 4.49f, 0.9925f}, {1.0f, 4.5f, 1.0f},  {0.0f, 0.0f, 0.25f},  {0.0f, 2.49f, 0.25f},
      {0.0f, 3.0f, 0.625f},  {0.0f, 3.5f, 1.0f},
  };
  // With pre = 1 the phases are 0 to 1 down, 1 to 3.5 held, and 3.5 to 4.5 back. At 4.0 the return
  // is half done: 0.25 + 0.5 * 0.75 = 0.625. With pre = 0 the phases begin a second earlier, so
  // the same speed is met at 3.0.
  for (const Case& c : cases)
    EXPECT_NEAR(DuelingGameShootoutState::SlowMotionSpeedAt(c.elapsed, 0.25f, c.pre, 2.5f, 1.0f), c.speed, 1e-5f)
        << "pre " << c.pre << " at " << c.elapsed;
  // The pause is P less the physics time of the phases. A ramp of one second between 1 and 0.25
  // passes 0.625, and the hold passes 2.5 * 0.25 = 0.625.
  struct Pause {
    float P, pre, pause;
  };
  // With both ramps the phases pass 1.875, so P = 3 leaves 1.125 and P = 1 gives -0.875. The
  // negative result is returned as it is, not raised to zero.
  for (const Pause& p : {Pause{3.0f, 0.0f, 1.75f}, Pause{3.0f, 1.0f, 1.125f}, Pause{2.0f, 1.0f, 0.125f},
                         Pause{1.0f, 1.0f, -0.875f}})
    EXPECT_NEAR(DuelingGameShootoutState::FinalPause(p.P, 0.25f, p.pre, 2.5f, 1.0f), p.pause, 1e-5f)
        << "P " << p.P << " pre " << p.pre;
}

// With pre = 1 in a played duel, the physics slows from full speed at the elimination to ts one second later.
TEST_F(DuelTest, WithAnEntryOfOneSecondThePhysicsSlowsLinearlyToTheTimescale) {
  DuelingGame* game = driver.Play(TwoBandits);
  // The level belongs to this test's own content, loaded for it alone.
  const_cast<Corvane::Dueling::LevelParameters&>(*game->LevelParameters()).SlowMotionEntryDuration = 1.0f;
  driver.StartDuel();
  KillEveryMember(driver);
  ASSERT_TRUE(driver.StepUntil([&] { return game->ShootoutState->IsWaitingAfterDuel(); }, 20));
  // The wait begins at the elimination, so this is the zero of the ramp that the samples are
  // measured from.
  const float start = driver.Now();
  std::vector<std::pair<float, float>> speeds;  // (seconds after the elimination, physics speed)
  // Runs 0.2 s past the ramp, so that the last samples lie in the held phase.
  while (driver.Now() - start < 1.2f) {
    speeds.emplace_back(driver.Now() - start, Corvane::Core::PhysicsSimulator::SimulationSpeed);
    driver.Step();
  }
  ASSERT_GT(speeds.size(), 60u);
  // The ramp loses 0.75 in one second, so the first sample may already be lower than 1 by 0.75
  // times a frame.
  EXPECT_NEAR(speeds.front().second, 1.0f, 0.75f * DuelDriver::FRAME + 1e-4f);
  for (const auto& [t, speed] : speeds) {
    // The speed of a frame is set from the time at which its routine step ran, at most a frame earlier.
    const float hi = t <= 1.0f ? 1.0f - 0.75f * std::max(0.0f, t - DuelDriver::FRAME) : 0.25f;
    // The exact ramp at the sample's time is the lower bound, and the ramp one frame earlier the
    // upper one. At t = 0.5 the lower bound is 1 - 0.375 = 0.625, and the upper lies 0.75 of a
    // frame above it.
    const float lo = t < 1.0f ? 1.0f - 0.75f * t : 0.25f;
    EXPECT_GE(speed, lo - 1e-4f) << "at " << t;
    EXPECT_LE(speed, hi + 1e-4f) << "at " << t;
  }
  // By the last sample the ramp is over, so the speed must have settled on the timescale itself.
  EXPECT_FLOAT_EQ(speeds.back().second, 0.25f);
}

}  // namespace
