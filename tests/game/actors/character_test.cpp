// Characters: disarming, deaths, the enemy's growing health and its bar, the player's upgrades and earnings.
#include <cmath>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "game/actors/healthbar_canvas_controller.h"
#include "engine/core/errors.h"
#include "engine/physics/joint.h"
#include "game/actors/actor_gang.h"
#include "game/progress/player_progress.h"

namespace actors_test {
namespace {

using Corvane::Dueling::PlayerProgress;

// A perfect hand hit deals 50 of the enemy's 120 health, so the enemy is still alive afterwards
// and is inactive because it lost its gun.
TEST_F(ActorTest, ADisarmingHitDropsTheGunAndOnlyAnUnforcedDisarmIsAnnounced) {
  auto* enemy = Enemy();
  // An aim at nothing is enough here: it gives the gun a queued shot that the disarm has to drop.
  enemy->Weapon()->AddTarget(Aim(nullptr));
  auto* b = Bullet();
  ASSERT_TRUE(enemy->GetHitAtTarget(Aim(Zone(*enemy, "RightHand")), {0, 0, 10}, b, 1.0f));
  EXPECT_TRUE(enemy->IsDisarmed());
  EXPECT_FALSE(enemy->IsActive());
  EXPECT_FALSE(enemy->Weapon()->HasTargets()) << "a disarmed character's shots are dropped";
  EXPECT_FALSE(enemy->Weapon()->Body->isKinematic());
  EXPECT_EQ(recorder->disarmed.size(), 1u);
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 1);

  // A second enemy with its own gun, so the recorder's count of 1 from the first disarm must stay
  // as it is.
  auto* other = Enemy("Sheriff", {3, 0, 10});
  other->Disarm(true);
  EXPECT_TRUE(other->IsDisarmed());
  EXPECT_EQ(recorder->disarmed.size(), 1u) << "a forced disarm raises nothing";
  other->Reset();
  EXPECT_FALSE(other->IsDisarmed());
  EXPECT_TRUE(other->Weapon()->Body->isKinematic()) << "the reset puts the gun back in the holster";
}

// The hit on the hand is still accepted and the zone still has its disarming kind; the character's
// definition is what prevents the disarm. The bandit at the end shows the same mark taking effect
// when disarming is allowed.
TEST_F(ActorTest, ACharacterThatCannotBeDisarmedIsNeverMarkedOrCountedAsDisarmed) {
  auto* scarecrow = Enemy("Scarecrow", {0, 0, 10}, 100, false, CharacterType::Scarecrow);
  ShotTarget* hand = Zone(*scarecrow, "RightHand");
  scarecrow->MarkDamage(1, Aim(hand));
  EXPECT_FALSE(scarecrow->IsMarkedToBeDisarmed);
  EXPECT_FALSE(scarecrow->IsMarkedToBeDisabled()) << "still armed, so not beaten";
  ASSERT_TRUE(scarecrow->GetHitAtTarget(Aim(hand), {0, 0, 10}, Bullet(), 1.0f));
  EXPECT_FALSE(scarecrow->IsDisarmed());
  EXPECT_TRUE(recorder->disarmed.empty());
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 0);

  auto* bandit = Enemy("Bandit", {3, 0, 10});
  // A mark of 1 is far from fatal, so the bandit counts as beaten through the expected disarm
  // alone.
  bandit->MarkDamage(1, Aim(Zone(*bandit, "RightHand")));
  EXPECT_TRUE(bandit->IsMarkedToBeDisarmed);
  EXPECT_TRUE(bandit->IsMarkedToBeDisabled());
}

// A death also disarms a character that can lose its gun, which might clear the queue by itself.
// The second pass rules that out: the gun is kept, and the queued shots must go all the same.
TEST_F(ActorTest, EveryDeathDropsTheAimedShotsEvenOfACharacterThatKeepsItsGun) {
  for (bool disarmable : {true, false}) {
    auto* enemy = Enemy("Bandit", {0, 0, 10}, 100, disarmable);
    enemy->Weapon()->AddTarget(Aim(nullptr));
    enemy->Weapon()->AddTarget(Aim(nullptr));
    ASSERT_TRUE(enemy->DecreaseHealth(1e4f, true));
    EXPECT_FALSE(enemy->Weapon()->HasTargets()) << "disarmable " << disarmable;
    EXPECT_EQ(enemy->IsDisarmed(), disarmable);
  }
}

// The player does lose the gun, but the stored count covers disarmed enemies and must not grow
// when the player is the one hit.
TEST_F(ActorTest, AHitOnThePlayersDisarmingZoneCountsNoDisarm) {
  auto* player = Player();
  ASSERT_TRUE(player->GetHitAtTarget(Aim(Zone(*player, "RightHand")), {0, 0, -10}, Bullet(), 1.0f));
  EXPECT_TRUE(player->IsDisarmed());
  EXPECT_EQ(PlayerProgress::GetDisarmCount(), 0);
}

TEST_F(ActorTest, EnemyFullHealthGrowsWithTheLevelKillsAndTheGangAndNeverFallsBelowOne) {
  struct Case {
    float maxHealth;
    int kills;  // kills only grow: cases run in this order in one store
    float gang;  // 0: no gang
    float level;  // 0: no level multiplier connected (reads 1)
    int expected;
  };
  const Case cases[] = {
      {100, 0, 0, 0, 120},        // floor(100 + 20)
      {100, 0, 0, 1.5f, 170},     // floor(100 x 1.5 + 20): the level scales the definition's health only
      {100, 100, 0, 0, 150},      // floor(100 + 50)
      {100, 100, 0.5f, 0, 75},    // the gang's multiplier scales the lot
      {100, 100, 0.5f, 2, 125},   // floor((200 + 50) x 0.5)
      {1, 100, 0.01f, 0, 1},      // a product below 1 still leaves 1
  };
  class FixedGang : public ActorGang {
   public:
    float multiplier = 1;
    float GetHealthMultiplier() const override { return multiplier; }
  };
  for (const Case& c : cases) {
    auto* enemy = Enemy("Bandit", {0, 0, 10}, c.maxHealth);
    while (PlayerProgress::GetTotalKillCount() < c.kills) PlayerProgress::IncrementTotalKillCount();
    if (c.gang > 0) {
      auto* gang = world.CreateGameObject("Gang")->AddComponent<FixedGang>();
      gang->multiplier = c.gang;
      enemy->Gang = gang;
    }
    if (c.level > 0) EnemyCharacterController::SetLevelHealthMultiplierSource([level = c.level] { return level; });
    else EnemyCharacterController::SetLevelHealthMultiplierSource(nullptr);
    EXPECT_EQ(enemy->FullHealth(), c.expected)
        << c.maxHealth << " kills " << c.kills << " gang " << c.gang << " level " << c.level;
  }
  EnemyCharacterController::SetLevelHealthMultiplierSource(nullptr);
}

TEST_F(ActorTest, TheHealthBarTextIsTheHealthLeftAfterTheMarks) {
  struct Case {
    float value;
    int full;
    const char* text;
  };
  // 100 of 120 in single precision leaves 20.0000024, which is 20, not 21; 1 of 3 leaves a hair under 2;
  // real fractions of a point round up.
  const Case cases[] = {{0.25f, 120, "90"},        {1.0f, 120, "0"},        {0.0f, 7, "7"},
                        {0.5f, 3, "2"},            {100.0f / 120.0f, 120, "20"}, {1.0f / 3.0f, 3, "2"},
                        {99.5f / 120.0f, 120, "21"}, {0.999f, 120, "1"},        {0.001f, 120, "120"}};
  for (const Case& c : cases)
    EXPECT_EQ(EnemyCharacterController::RemainingHealthText(c.value, c.full), c.text) << c.value << " of " << c.full;
}

// Every whole number of marked points on every full health up to 1000, as the bar computes its fraction: the
// text is the points left, wherever the fraction's rounding lands just above or below a whole number.
TEST_F(ActorTest, TheHealthBarTextIsExactForWholeDamageOnAnyFullHealth) {
  int aboveWhole = 0;  // cases where the plain single-precision ceiling would have shown one point too many
  for (int full = 1; full <= 1000; ++full) {
    for (int damage = 0; damage <= full; ++damage) {
      const float value = static_cast<float>(damage) / static_cast<float>(full);
      if (std::ceil((1.0f - value) * static_cast<float>(full)) > static_cast<float>(full - damage)) ++aboveWhole;
      ASSERT_EQ(EnemyCharacterController::RemainingHealthText(value, full), std::to_string(full - damage))
          << damage << " of " << full;
    }
  }
  EXPECT_GT(aboveWhole, 0);  // the table holds the cases that cross an integer
}

TEST_F(ActorTest, EnemyDeathSoundsAndKillCountsFollowTheKind) {
  engine::ScopedSinkLevel debug(engine::LogType::Log);
  auto* scarecrow = Enemy("Scarecrow", {0, 0, 10}, 100, false, CharacterType::Scarecrow);
  // The last entry is the scarecrow's definition only until another character is built, so this
  // has to come before the next call to Enemy.
  scarecrow->Definition = characterKinds.back();
  const_cast<ActorDefinition&>(*scarecrow->Definition).Id = 7;
  // One point does not kill, so the per-kind count must stay at 0 until the lethal decrease that
  // follows.
  scarecrow->DecreaseHealth(1, true);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(7), 0);
  scarecrow->DecreaseHealth(1e4f, true);
  EXPECT_EQ(PlayerProgress::GetEnemyTypeKillCount(7), 1);
  EXPECT_EQ(PlayerProgress::GetTotalKillCount(), 1);

  // 9 stands for a character type the code does not handle. The error comes after the subtraction,
  // so a caller that catches it finds the health already at 120 - 5 = 115.
  auto* odd = Enemy("Odd", {3, 0, 10}, 100, true, static_cast<CharacterType>(9));
  const float before = odd->Health;
  EXPECT_THROW(odd->DecreaseHealth(5, true), engine::ArgumentOutOfRangeException);
  EXPECT_FLOAT_EQ(odd->Health, before - 5) << "the decrease is applied before the error";
}

// Each upgrade level adds a hundredth, so level 25 gives 1.25. The player is not rebuilt after the
// level changes, so the multiplier must be read from the store on each call.
TEST_F(ActorTest, ThePlayersMultiplierAndWealthFollowTheStore) {
  auto* player = Player();
  EXPECT_FLOAT_EQ(player->GetWeaponDamageMultiplier(), 1.0f);
  PlayerProgress::SetCurrentDamageMultiplierLevel(25);
  EXPECT_FLOAT_EQ(player->GetWeaponDamageMultiplier(), 1.25f);
  // Taken as a baseline, so the test does not depend on how much money a new store starts with.
  const int wallet = PlayerProgress::GetPlayerWealth();
  // Zero and negative amounts must raise no event; the wallet check further down also shows that
  // they changed nothing.
  player->IncrementWealth(0);
  player->IncrementWealth(-3);
  EXPECT_TRUE(recorder->money.empty());
  player->IncrementWealth(7);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wallet + 7);
  ASSERT_EQ(recorder->money.size(), 1u);
  EXPECT_EQ(recorder->money[0], 7);
  auto* enemy = Enemy();
  enemy->IncrementWealth(5);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wallet + 7) << "only the player earns";
}

// The second call is dropped as a whole, so the lag stays at 0.5 and does not become 2.0. Reset
// clears the flag and opens the way for the next duel.
TEST_F(ActorTest, DispatchingTwiceInOneDuelIsIgnored) {
  auto* enemy = Enemy();
  enemy->DispatchShots(0.5f);
  enemy->DispatchShots(2.0f);
  EXPECT_TRUE(enemy->DidDispatchShots());
  EXPECT_FLOAT_EQ(enemy->ActionLag, 0.5f);
  enemy->Reset();
  EXPECT_FALSE(enemy->DidDispatchShots());
}

TEST_F(ActorTest, TheShotDispatchChainFiresEveryAimedShotOneAtATime) {
  // Without an animator the test plays the animation's part: each trigger is answered by the firing frame and
  // the end of the shoot animation.
  auto* player = Player();
  auto* enemy = Enemy("Bandit", {0, 0, 10}, 1000);
  // Three aims match the magazine of three, so the queue and the gun should run out together.
  for (int i = 0; i < 3; ++i) enemy->Weapon()->AddTarget(Aim(Zone(*player, "Body")));
  enemy->ActionLag = 0.1f;
  enemy->OnGunDrawAnimationFinished();
  ASSERT_TRUE(enemy->ShotsDispatchRoutine());
  int fired = 0;
  // The limit of 200 frames turns a stalled chain into a failed count instead of a test that
  // hangs.
  for (int frame = 0; frame < 200 && enemy->Weapon()->HasTargets(); ++frame) {
    // A cleared CanFireShot means a shot has been triggered and is waiting for its animation, so
    // the test supplies the start and end callbacks around one step. Otherwise it just lets time
    // pass until the lag is over.
    if (!enemy->CanFireShot) {
      enemy->OnShootAnimationStarted();
      FixedSteps(1);
      enemy->OnShootAnimationFinished();
      ++fired;
    } else {
      FixedSteps(1);
    }
  }
  // Gives the routine time to notice the empty queue and end before its state is checked.
  FixedSteps(2);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(enemy->Weapon()->RemainingBulletCount(), 0);
  EXPECT_EQ(Zone(*player, "Body")->ShotsReceived, 3);
  EXPECT_FALSE(enemy->ShotsDispatchRoutine()) << "the routine ends once no aimed shot is left";
}

TEST_F(ActorTest, SetWeaponKeepsAGunOfTheSameIdAndReplacesAnother) {
  auto* player = Player();
  WeaponController* first = player->Weapon();
  // Taken while the gun lives: a raw pointer must not be read once the step below has freed it.
  const engine::Ref<WeaponController> firstRef(first);
  // A separate gun object with the id the player already holds; SetWeapon must compare ids and
  // keep the first gun, not adopt the new object.
  WeaponController* same = MakeGun(6, "revolver");
  player->SetWeapon(same);
  EXPECT_EQ(player->Weapon(), first);
  WeaponController* other = MakeGun(6, "long_colt");
  player->SetWeapon(other);
  EXPECT_EQ(player->Weapon(), other);
  EXPECT_EQ(other->Owner(), player);
  // The old gun is still in the world when SetWeapon returns; its destruction is completed by the
  // step, after which the reference reads as empty.
  world.Step(0.016f);
  EXPECT_FALSE(firstRef) << "the replaced gun is destroyed";
}

}  // namespace
}  // namespace actors_test

namespace actors_test {
namespace {

TEST_F(ActorTest, ADeadCharactersPartsFallUnderPhysicsAndStayJoined) {
  auto* enemy = Enemy("Bandit", {0, 0, 10}, 100);
  ShotTarget* torso = Zone(*enemy, "Body");
  ShotTarget* hand = Zone(*enemy, "RightHand");
  auto* joint = torso->gameObject().AddComponent<engine::Joint>();
  joint->connectedBody = hand->Body;
  // The torso is at x 0 and the hand at x 0.4, so an anchor 0.2 to the side lies midway between
  // them. The same point seen from the hand is at -0.2, which is what the distance checks below
  // use.
  joint->anchor = {0.2f, 0, 0};
  FixedSteps(2);
  EXPECT_FALSE(joint->isActive()) << "alive, the animation holds the parts";
  // The factor of 50 turns a body hit of 100 into 5000 damage, so one hit surely kills.
  ASSERT_TRUE(enemy->GetHitAtTarget(Aim(torso), {0, 1, 10}, Bullet(), 50.0f));
  ASSERT_FALSE(enemy->IsAlive());
  EXPECT_FALSE(torso->Body->isKinematic());
  FixedSteps(60);
  EXPECT_TRUE(joint->isActive());
  EXPECT_LT(torso->transform().position().y, 0.5f) << "the body went limp and fell";
  // Both expressions give the joint's point, once from each part. They would coincide in a perfect
  // joint; the 0.1 m allows for some give in the simulation.
  const Vector3 onTorso = torso->transform().TransformPoint({0.2f, 0, 0});
  const Vector3 onHand = hand->transform().TransformPoint({-0.2f, 0, 0});
  EXPECT_LT(engine::Vec3::Distance(onTorso, onHand), 0.1f) << "the parts stay joined";
  // The reset has to undo the fall completely: kinematic bodies, original local positions and,
  // after one step, an inactive joint.
  enemy->Reset();
  FixedSteps(1);
  EXPECT_FALSE(joint->isActive()) << "a reset figure is free to animate again";
  EXPECT_TRUE(torso->Body->isKinematic());
  EXPECT_EQ(torso->transform().localPosition(), Vector3(0, 1, 0)) << "and stands where it was authored";
  // Killed again right after a reset, before any physics step, by several hits in one frame (a blast, as the
  // range fires it): the parts are joined again, in their new pose.
  ASSERT_TRUE(enemy->GetHitAtTarget(Aim(torso), {0, 1, 10}, Bullet(), 50.0f));
  FixedSteps(30);
  enemy->Reset();
  // The first torso hit already kills, so the hits on the hand and again on the torso reach a dead
  // figure. Their results are not checked; what matters is that they do not disturb the joint
  // being set up again.
  for (ShotTarget* zone : {torso, hand, torso})
    enemy->GetHitAtTarget(Aim(zone), zone->transform().position() - Vector3(0, 1, 10), Bullet(), 50.0f);
  ASSERT_FALSE(enemy->IsAlive());
  FixedSteps(60);
  EXPECT_TRUE(joint->isActive());
  const Vector3 onTorso2 = torso->transform().TransformPoint({0.2f, 0, 0});
  const Vector3 onHand2 = hand->transform().TransformPoint({-0.2f, 0, 0});
  EXPECT_LT(engine::Vec3::Distance(onTorso2, onHand2), 0.1f) << "the parts stay joined after a second death";
}

}  // namespace
}  // namespace actors_test

namespace actors_test {
namespace {

// The shootout lists each hit over its enemy in words: the zone's name and the damage, the latest few, gone a
// while after the last one; a hit that took nothing names the zone alone.
TEST_F(ActorTest, TheHealthBarListsTheLatestHitsAndClearsThemAfterItsTime) {
  auto* go = world.CreateGameObject("HealthBar");
  auto* bar = go->AddComponent<Corvane::Dueling::HealthbarCanvasController>();
  bar->MaxHitLines = 2;
  bar->HitDuration = 0.5f;
  struct Step {
    const char* zone;
    int damage;
    std::vector<std::string> listed;
  } steps[] = {{"Head", 100, {"HEAD -100"}},
               {"Gun hand", 25, {"HEAD -100", "GUN HAND -25"}},
               {"Leg", 32, {"GUN HAND -25", "LEG -32"}},
               {"Bottle", 0, {"LEG -32", "BOTTLE"}}};
  for (const Step& s : steps) {
    bar->ShowHit(s.zone, s.damage);
    EXPECT_EQ(bar->ListedHits(), s.listed) << s.zone;
  }
  for (int i = 0; i < 20 && !bar->ListedHits().empty(); ++i) world.Step(1.0f / 60.0f);
  EXPECT_FALSE(bar->ListedHits().empty()) << "cleared before its time";
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
  EXPECT_TRUE(bar->ListedHits().empty());
}

}  // namespace
}  // namespace actors_test
