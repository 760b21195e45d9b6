// The damage rule, marking and applying, kills and their announcement: the parts every actor shares.
#include <cmath>

#include "actor_fixture.h"
#include "game/actors/damage_rule.h"
#include "game/progress/player_progress.h"

namespace actors_test {
namespace {

// The cases pin down one formula: (max - (max - min) x cube root of distance) x base / armour,
// rounded up to a whole number. For the third case that is (1 - 1 x 0.5) x 100 / 1 = 50.
TEST_F(ActorTest, DamageRuleInterpolatesByAimAndRoundsUpAfterArmour) {
  struct Case {
    float min, max, base, armor, distance;
    int expected;
  };
  const Case cases[] = {
      {1, 2, 25, 2, 0.0f, 25},      // perfect: max x base / armour
      {1, 2, 25, 2, 1.0f, 13},      // edge of the window: 12.5 rounds up
      {0, 1, 100, 1, 0.125f, 50},   // 0.125^(1/3) = 0.5
      {0.5f, 1, 100, 0.25f, 0, 400},  // armour below 1 multiplies
  };
  for (const Case& c : cases) {
    auto kind = Kind("Zone", c.min, c.max);
    auto* prop = Prop<ItemController>("Crate", {0, 0, 5}, {"", {}, kind});
    // The controller shows its definition as const. Each case makes its own prop and definition,
    // so this change doesn't reach the next case.
    const_cast<ActorDefinition&>(*prop->Definition).ArmorFactor = c.armor;
    // The bullet definition is shared by the whole test, so it has to be set again for each case.
    bullet->BaseDamage = c.base;
    EXPECT_EQ(DamageRule::GetDamage(bullet.get(), Aim(prop->AvailableTargets()[0].Get(), c.distance).get()),
              c.expected)
        << c.min << ".." << c.max << " base " << c.base << " armour " << c.armor << " distance " << c.distance;
  }
  // A shot without a zone, or no shot at all, scores zero instead of failing.
  EXPECT_EQ(DamageRule::GetDamage(bullet.get(), Aim(nullptr).get()), 0);
  EXPECT_EQ(DamageRule::GetDamage(bullet.get(), nullptr), 0);
}

// Marking predicts the damage before the shots are fired, so both paths must agree to the last
// bit. At distance 1 and armour 1 the rule gives 50, and the multiplier makes it 55 on both sides.
TEST_F(ActorTest, MarkedDamageEqualsAppliedDamageForEveryAim) {
  // The player's own multiplier (upgrade level 10 -> 1.1) is applied on top of the whole-number rule, by both
  // phases alike.
  Corvane::Dueling::PlayerProgress::SetCurrentDamageMultiplierLevel(10);
  auto* player = Player();
  for (float distance : {0.0f, 0.3f, 0.77f, 1.0f}) {
    // A fresh enemy for each distance, with health far above one shot: a kill, or marks clamped at
    // full health, would hide a difference between the two paths.
    auto* enemy = Enemy("Bandit", {0, 0, 10}, 1000);
    ShotTarget* zone = Zone(*enemy, "Body");
    auto shot = Aim(zone, distance);
    float marked = static_cast<float>(DamageRule::GetDamage(bullet.get(), shot.get())) *
                   player->GetWeaponDamageMultiplier();
    enemy->MarkDamage(marked, shot);
    // Read after marking and before firing, so the comparison covers only what the shot itself
    // takes.
    const float before = enemy->Health;
    player->Weapon()->AddTarget(shot);
    player->Weapon()->FireAtNextTarget();
    EXPECT_EQ(enemy->Health, before - enemy->MarkedDamage()) << "distance " << distance;
    player->Weapon()->Reset();
  }
}

// The return value tells whether the actor is dead after the call, not whether this call killed
// it. That is why a decrease of 0 on a dead prop still returns true, while the event is raised at
// most once. The last case leaves 10 - 9.5 - 0.25 = 0.25 health.
TEST_F(ActorTest, HealthDecreasesKillOnceAndOnlyAnnouncedKillsRaiseTheEvent) {
  struct Case {
    const char* what;
    float first, second;
    bool announce;
    bool firstKills, secondKills;
    size_t events;
  };
  const Case cases[] = {
      {"exactly the remaining health kills", 10, 10, true, true, false, 1},
      {"a second lethal decrease on the dead", 15, 50, true, true, false, 1},
      {"a kill by an unannounced shot", 10, 0, false, true, false, 0},
      {"short of the remaining health", 9.5f, 0.25f, true, false, false, 0},
  };
  for (const Case& c : cases) {
    auto* prop = Prop<ItemController>("Bottle", {0, 0, 5}, {}, 10);
    recorder->killed.clear();
    EXPECT_EQ(prop->DecreaseHealth(c.first, c.announce), c.firstKills) << c.what;
    EXPECT_EQ(prop->DecreaseHealth(c.second, c.announce), c.secondKills) << c.what;
    EXPECT_EQ(recorder->killed.size(), c.events) << c.what;
    if (c.events) EXPECT_EQ(recorder->killed[0], prop) << c.what;
  }
}

// The flag changes only the announcement: the enemy dies either way, since one perfect body hit of
// 100 far exceeds its health of 1.
TEST_F(ActorTest, AShotRaisesTheKillEventOnlyWhenItsByEnemyFlagIsSet) {
  for (bool byEnemy : {true, false}) {
    auto* enemy = Enemy("Bandit", {0, 0, 10}, 1);  // full health 1 with no kills: floor(1 + 0.2) = 1
    recorder->killed.clear();
    auto* b = Bullet();
    ASSERT_TRUE(enemy->GetHitAtTarget(Aim(Zone(*enemy, "Body"), 0, byEnemy), {0, 0, 10}, b, 1.0f));
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(recorder->killed.size(), byEnemy ? 1u : 0u) << "ByEnemy " << byEnemy;
  }
}

TEST_F(ActorTest, FullHealthTruncatesAndMarksStopThereWhileGrossMarksGrow) {
  auto* prop = Prop<NullItemController>("Placeholder", {0, 0, 5}, {}, 99.9f);
  EXPECT_EQ(prop->FullHealth(), 99);
  // The character rule clamps; a plain actor marked through the base rule shows it.
  auto* enemy = Enemy("Bandit", {0, 0, 10}, 99.9f);
  ShotTarget* zone = Zone(*enemy, "Body");
  // With no kills this is floor(99.9 + 19.98) = 119. The second mark therefore lifts the net sum
  // from 80 to 119 only, while the gross sum reaches 160.
  const int full = enemy->FullHealth();
  enemy->MarkDamage(80, Aim(zone));
  enemy->MarkDamage(80, Aim(zone));
  EXPECT_FLOAT_EQ(enemy->MarkedDamage(), static_cast<float>(full));
  EXPECT_FLOAT_EQ(enemy->MarkedGrossDamage(), 160.0f);
  EXPECT_EQ(zone->MarkedShotCountToReceive, 2);
  EXPECT_TRUE(enemy->IsMarkedDamageFatal());
}

TEST_F(ActorTest, AnInvincibleActorIsNeverKilled) {
  auto* player = Player();
  player->MakeInvincible();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(player->DecreaseHealth(1e6f, true));
  // Neighbouring floats near 1e38 lie about 1e31 apart, so taking 1e6 away from a health of that
  // size changes nothing.
  EXPECT_GT(player->Health, 1e38f);
  EXPECT_TRUE(recorder->killed.empty());
}

TEST_F(ActorTest, HitsAreRefusedAtAnotherActorsZoneAndAtAUsedUpZone) {
  // The last value allows this zone a single hit.
  auto* a = Prop<ItemController>("A", {0, 0, 5}, {"", {}, nullptr, 1});
  auto* b = Prop<ItemController>("B", {2, 0, 5}, {});
  ShotTarget* zoneOfA = a->AvailableTargets()[0].Get();
  auto* bullet = Bullet();
  // A marker position: a refused hit must leave it alone, an accepted one replaces it with the
  // zone's target position.
  bullet->TargetPosition = {7, 7, 7};
  EXPECT_FALSE(b->GetHitAtTarget(Aim(zoneOfA), {0, 0, 5}, bullet, 1));
  EXPECT_EQ(zoneOfA->ShotsReceived, 0);
  EXPECT_FLOAT_EQ(a->Health, 10.0f);
  EXPECT_EQ(bullet->TargetPosition, Vector3(7, 7, 7));
  // The tiny multiplier takes about 100 x 0.001 = 0.1 of 10 health, so A stays alive and the next
  // refusal comes from the used-up zone, not from a death.
  EXPECT_TRUE(a->GetHitAtTarget(Aim(zoneOfA), {0, 0, 5}, bullet, 0.001f));
  EXPECT_EQ(bullet->TargetPosition, zoneOfA->GetTargetPosition());
  EXPECT_FALSE(a->GetHitAtTarget(Aim(zoneOfA), {0, 0, 5}, bullet, 0.001f)) << "one allowed hit per duel";
  a->Reset();
  EXPECT_TRUE(a->GetHitAtTarget(Aim(zoneOfA), {0, 0, 5}, bullet, 0.001f)) << "the reset gives it back";
}

// Built by hand because Prop adds one zone only and fills in a missing kind. Of the four zones,
// three each lack one condition: a definition, an owner, or being offered at all.
TEST_F(ActorTest, OnlyZonesWithADefinitionThatBelongToTheActorAndAreOfferedAreCollected) {
  // Captures the log so that the warning about the missing definition can be counted; it must
  // appear exactly once.
  engine::LogCapture log;
  auto kind = std::make_shared<ItemDefinition>();
  kind->MaxHealth = 10;
  auto* go = world.CreateGameObject("Board");
  world.BeginBatch();
  auto* prop = go->AddComponent<ItemController>();
  ShotTarget* good = AddZone(*go, {"Good", {}, body}, prop);
  AddZone(*go, {"NoDefinition", {}, nullptr}, prop);
  AddZone(*go, {"NoOwner", {}, body}, nullptr);
  AddZone(*go, {"Hidden", {}, body, 99999, TargetVisibilityType::NeverShow}, prop);
  world.EndBatch();
  prop->Initialize(*kind);
  // Stops the test here on a wrong count, so the index below stays in range.
  ASSERT_EQ(prop->AvailableTargets().size(), 1u);
  EXPECT_EQ(prop->AvailableTargets()[0].Get(), good);
  EXPECT_EQ(log.Count("WARNING: One of the ShotTarget definitions is null for Board (ItemController)"), 1);
}

// The fixture passes no owner for character zones, so the owner found here was filled in by the
// actor code. A prop's zone without an owner is left out instead.
TEST_F(ActorTest, ACharacterZoneWithoutOwnerFindsTheCharacterAboveIt) {
  auto* enemy = Enemy();
  ShotTarget* zone = Zone(*enemy, "RightHand");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->Owner.Get(), enemy);
  EXPECT_EQ(enemy->AvailableTargets().size(), 2u);
}

TEST_F(ActorTest, FaceTurnsAboutTheVerticalAxisOnly) {
  auto* player = Player();
  auto* anchor = world.CreateGameObject("Anchor");
  // Far above the player on purpose. Flattened, the direction is (10, 0, 10), so x and z are each
  // the square root of 0.5, about 0.707. A turn that also tilted would give y about 25 / 28.7 =
  // 0.87.
  anchor->transform().SetPosition({10, 25, 10});
  player->Face(anchor->transform());
  Vector3 forward = player->transform().forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

}  // namespace
}  // namespace actors_test
