// Props: marking, breaking, resets that put every piece back, the keg's blast and the bird's fall.
#include <functional>

#include "actor_fixture.h"
#include "engine/core/persistent_call.h"
#include "engine/physics/collision.h"
#include "game/actors/collision_detector.h"
#include "engine/render/renderer.h"

namespace actors_test {
namespace {

// A snapshot by value of one part: its pose relative to its parent plus the two flags that a hit
// can change, freeing a shard from its kinematic state or showing a hidden mark. Being a copy, it
// keeps the authored state while the part itself moves on.
struct Pose {
  Vector3 position;
  engine::Quat rotation;
  bool kinematic;
  bool active;
};

// The poses come out in the order of the zone's Parts, and that index is what ExpectSamePoses
// pairs them by, so two snapshots can only be compared when they are of the same zone.
std::vector<Pose> PosesOf(const ShotTarget& zone) {
  std::vector<Pose> out;
  for (const auto& p : zone.Parts)
    out.push_back({p->transform().localPosition(), p->transform().localRotation(), p->isKinematic(),
                   p->gameObject().activeSelf()});
  return out;
}

void ExpectSamePoses(const std::vector<Pose>& a, const std::vector<Pose>& b, const char* what) {
  // The sizes are asserted before the loop because it indexes b by a's length. The assertion
  // leaves only this helper, so the calling test goes on with its remaining checks.
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(engine::Vec3::Distance(a[i].position, b[i].position), 0.0f, 1e-5f) << what << " part " << i;
    // A quaternion and its negation are the same rotation, with a dot product of -1 between them,
    // so the absolute value is what has to be 1.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(a[i].rotation, b[i].rotation)), 1.0f, 1e-5f) << what << " part " << i;
    EXPECT_EQ(a[i].kinematic, b[i].kinematic) << what << " part " << i;
    EXPECT_EQ(a[i].active, b[i].active) << what << " part " << i;
  }
}

TEST_F(ActorTest, EveryPropResetPutsEveryPartBackExactly) {
  // The prop is built through a function so that each one appears in the world only when its turn
  // in the loop comes; the name labels the failures of that case.
  struct Case {
    const char* what;
    std::function<ItemController*()> make;
  };
  const std::vector<Case> cases = {
      {"bottle", [this] { return Prop<BottleController>("Bottle", {0, 1, 10}, {"", {}, nullptr, 1, {}, 4}); }},
      {"dummy", [this] { return Prop<CutoutGuyController>("Dummy", {2, 1, 10}, {"", {}, nullptr, 1, {}, 3}); }},
      {"board", [this] { return Prop<TargetBoardController>("Board", {4, 1, 10}, {"", {}, nullptr, 3, {}, 3}); }},
      {"tin", [this] { return Prop<TinController>("Tin", {6, 1, 10}, {"", {}, nullptr, 1}); }},
  };
  for (const Case& c : cases) {
    ItemController* prop = c.make();
    ShotTarget* zone = prop->AvailableTargets()[0].Get();
    // Taken before the hit, while every part still stands as authored. The same list is the
    // expected value after the reset.
    const std::vector<Pose> authored = PosesOf(*zone);
    ASSERT_TRUE(prop->GetHitAtTarget(Aim(zone), {0, 0, 10}, Bullet(), 1.0f)) << c.what;
    // Twenty physics steps give freed pieces time to move away, so the reset has real displacement
    // to undo and not only flags.
    FixedSteps(20);
    prop->Reset();
    ExpectSamePoses(PosesOf(*zone), authored, c.what);
    EXPECT_TRUE(zone->Body->isKinematic()) << c.what;
    // The velocity is checked as well as the kinematic flag: speed left in the body would carry
    // over to the next time it is set free.
    EXPECT_EQ(zone->Body->velocity(), Vector3(0)) << c.what;
    EXPECT_EQ(zone->ShotsReceived, 0) << c.what;
    EXPECT_FLOAT_EQ(prop->Health, static_cast<float>(prop->FullHealth())) << c.what;
    EXPECT_EQ(prop->MarkedDamage(), 0.0f) << c.what;
  }
}

TEST_F(ActorTest, ABoardShowsOneMarkPerHitUntilAllAreShown) {
  // The 1000 health leaves the board alive through all three hits, so the third one can still be
  // seen to take health after both marks are used.
  auto* board = Prop<TargetBoardController>("Board", {0, 1, 10}, {"", {}, nullptr, 99, {}, 2}, 1000);
  ShotTarget* zone = board->AvailableTargets()[0].Get();
  // Counts the active parts anew at each call, so one lambda serves before the hits and after each
  // of them.
  auto shown = [&] {
    int n = 0;
    for (const auto& p : zone->Parts) n += p->gameObject().activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0) << "marks are hidden after the reset";
  auto* b = Bullet();
  board->GetHitAtTarget(Aim(zone), {0, 0, 10}, b, 1.0f);
  EXPECT_EQ(shown(), 1);
  board->GetHitAtTarget(Aim(zone), {0, 0, 10}, b, 1.0f);
  EXPECT_EQ(shown(), 2);
  // A value no hit would produce here. The bullet still holds the target of the second hit, so
  // without this the last check could pass on a stale position.
  b->TargetPosition = {9, 9, 9};
  // Read after the second hit, so the comparison below measures the damage of the third hit alone.
  const float health = board->Health;
  EXPECT_TRUE(board->GetHitAtTarget(Aim(zone), {0, 0, 10}, b, 1.0f));
  EXPECT_EQ(shown(), 2);
  EXPECT_LT(board->Health, health) << "still damaged";
  EXPECT_EQ(b->TargetPosition, zone->GetTargetPosition()) << "the trail ends at the zone, no new mark";
}

TEST_F(ActorTest, HideOnHitDecidesWhetherTheIntactModelStays) {
  for (bool hide : {false, true}) {
    auto* bottle = Prop<BottleController>("Bottle", {0, 1, 10}, {"", {}, nullptr, 1, {}, 3});
    // The flag is set on the finished prop and read at the hit, so both values are tried on
    // otherwise equal bottles. With true the renderer is off after the hit, with false it stays
    // on, and the reset ends with it on in both cases.
    bottle->HideOnHit = hide;
    ShotTarget* zone = bottle->AvailableTargets()[0].Get();
    bottle->GetHitAtTarget(Aim(zone), {0, 0, 10}, Bullet(), 1.0f);
    EXPECT_EQ(zone->GetComponent<engine::Renderer>()->enabled(), !hide);
    for (const auto& p : zone->Parts) EXPECT_FALSE(p->isKinematic()) << "shards fly either way";
    bottle->Reset();
    EXPECT_TRUE(zone->GetComponent<engine::Renderer>()->enabled());
  }
}

TEST_F(ActorTest, ATinHitFromAboveLeavesUpwardOrLevel) {
  // All three directions point down: mostly down, straight down, and slanted with a sideways part.
  // Straight down is the edge case, as nothing level is left once the downward part is gone.
  for (Vector3 direction : {Vector3(0, -10, 1), Vector3(0, -1, 0), Vector3(3, -5, 2)}) {
    auto* tin = Prop<TinController>("Tin", {0, 1, 10}, {});
    ShotTarget* zone = tin->AvailableTargets()[0].Get();
    tin->GetHitAtTarget(Aim(zone), direction, Bullet(), 1.0f);
    // Zero is allowed, so a tin may leave level. What must not happen is a downward velocity taken
    // over from the shot.
    EXPECT_GE(zone->Body->velocity().y, 0.0f);
    EXPECT_FALSE(zone->Body->isKinematic());
  }
}

TEST_F(ActorTest, AZoneWhosePlannedHitsAreAllMarkedMarksThePropDestroyed) {
  auto* prop = Prop<ItemController>("Crate", {0, 1, 10}, {"", {}, nullptr, 2}, 10);
  ShotTarget* zone = prop->AvailableTargets()[0].Get();
  // The zone plans two hits and the prop has 10 health. The first mark of 15 already exceeds that
  // health and is kept as it is, without a clamp. The second mark would make 16 by adding, but it
  // uses up the zone's planned hits, so the total becomes exactly 10.
  prop->MarkDamage(15, Aim(zone));
  EXPECT_FLOAT_EQ(prop->MarkedDamage(), 15.0f) << "the first shot only adds its damage";
  prop->MarkDamage(1, Aim(zone));
  EXPECT_FLOAT_EQ(prop->MarkedDamage(), 10.0f) << "the second sets exactly full health";
  EXPECT_TRUE(zone->IsMarkedToBeDisabled());
}

TEST_F(ActorTest, APlaceholderIsNeverAliveButCanBeMarked) {
  auto* placeholder = Prop<NullItemController>("Placeholder", {0, 1, 10}, {});
  EXPECT_FALSE(placeholder->IsAlive());
  // Marking does not depend on being alive: the 3 is added although IsAlive is false from the
  // start.
  placeholder->MarkDamage(3, Aim(placeholder->AvailableTargets()[0].Get()));
  EXPECT_FLOAT_EQ(placeholder->MarkedDamage(), 3.0f);
}

TEST_F(ActorTest, MarkingAKegMarksTheWholeGangAndStartsTheShootout) {
  auto* a = Enemy("Bandit", {0, 0, 10});
  auto* b = Enemy("Sheriff", {2, 0, 10});
  auto* keg = Prop<ExplosiveItemController>("Keg", {4, 0, 10}, {"", {}, nullptr, 1});
  auto* bottle = Prop<BottleController>("Bottle", {6, 1, 10}, {});
  // The keg finds its gang through the running duel, so members and items must be filled in before
  // the mark.
  duel.members = {a, b};
  duel.items = {keg, bottle};
  // One damage is enough because the keg's zone plans a single hit. Using it up makes the mark
  // fatal for the keg, and that spreads to both enemies and the bottle.
  keg->MarkDamage(1, Aim(keg->AvailableTargets()[0].Get()));
  // The list is typed by the common base because the four pointers have different classes.
  for (ActorController* actor : std::vector<ActorController*>{a, b, keg, bottle})
    EXPECT_TRUE(actor->IsMarkedDamageFatal()) << actor->name();
  EXPECT_EQ(duel.shootoutActivations, 1);
}

TEST_F(ActorTest, TwoKegsInOneGangEndTheirChainWithBothBlasts) {
  auto* enemy = Enemy("Bandit", {0, 0, 10});
  auto* first = Prop<ExplosiveItemController>("Keg1", {2, 0, 10}, {"", {}, nullptr, 99});
  auto* second = Prop<ExplosiveItemController>("Keg2", {4, 0, 10}, {"", {}, nullptr, 99});
  duel.members = {enemy};
  duel.items = {first, second};
  // Only the first keg is brought down to one planned hit. The second still plans 99, so its
  // cascade can only come from the first keg's and not from its own counter.
  first->AvailableTargets()[0]->ShotsToDisable = 1;
  first->MarkDamage(1, Aim(first->AvailableTargets()[0].Get()));
  EXPECT_TRUE(first->HasCascadedMarking());
  EXPECT_TRUE(second->HasCascadedMarking());
  EXPECT_EQ(duel.shootoutActivations, 1) << "the nested cascade starts the shootout once";

  auto* b = Bullet();
  ShotTarget* kegZone = first->AvailableTargets()[0].Get();
  // A single hit on the first keg has to set off both. Each keg is in the other's gang, so the
  // call returning at all also shows that the two blasts do not keep triggering each other.
  ASSERT_TRUE(first->GetHitAtTarget(Aim(kegZone), {0, 0, 10}, b, 1.0f));
  EXPECT_TRUE(first->HasBlasted());
  EXPECT_TRUE(second->HasBlasted());
  // Checked after both blasts, so a nested hit that moved the end of this bullet's trail would
  // show here.
  EXPECT_EQ(b->TargetPosition, kegZone->GetTargetPosition()) << "the keg shot's trail keeps its own end";
}

TEST_F(ActorTest, ABlastKillsEnemiesWithoutTheEventAndPropsWithIt) {
  auto* enemy = Enemy("Bandit", {0, 0, 10}, 10);
  auto* keg = Prop<ExplosiveItemController>("Keg", {2, 0, 10}, {"", {}, nullptr, 1});
  auto* bottle = Prop<BottleController>("Bottle", {4, 1, 10}, {});
  duel.members = {enemy};
  duel.items = {keg, bottle};
  ASSERT_TRUE(keg->GetHitAtTarget(Aim(keg->AvailableTargets()[0].Get()), {0, 0, 10}, Bullet(), 1.0f));
  EXPECT_FALSE(enemy->IsAlive());
  EXPECT_FALSE(bottle->IsAlive());
  EXPECT_EQ(Zone(*enemy, "RightHand")->ShotsReceived, 0) << "disarming zones are spared";
  // The order matters in this comparison: the keg that was shot comes first, then the bottle its
  // blast broke. The bandit is dead too but must be absent from the list.
  std::vector<engine::Object*> expected{keg, bottle};
  EXPECT_EQ(recorder->killed, expected);
}

TEST_F(ActorTest, WithoutARunningDuelTheKegHitsOnlyItself) {
  // With no duel to ask, the keg has no gang to reach. Its own hit still lands and returns true,
  // but neither the mark nor the hit touches the bandit two units away.
  IRunningDuel::SetStandIn(nullptr);
  auto* enemy = Enemy("Bandit", {0, 0, 10}, 10);
  auto* keg = Prop<ExplosiveItemController>("Keg", {2, 0, 10}, {"", {}, nullptr, 1});
  keg->MarkDamage(1, Aim(keg->AvailableTargets()[0].Get()));
  ASSERT_TRUE(keg->GetHitAtTarget(Aim(keg->AvailableTargets()[0].Get()), {0, 0, 10}, Bullet(), 1.0f));
  EXPECT_TRUE(enemy->IsAlive());
  EXPECT_FLOAT_EQ(enemy->MarkedDamage(), 0.0f);
  EXPECT_FALSE(keg->HasBlasted());
}

TEST_F(ActorTest, AShotBirdShowsFallsAndLandsOnce) {
  auto kind = std::make_shared<BirdDefinition>();
  kind->MaxHealth = 1;
  auto* go = world.CreateGameObject("Bird");
  go->transform().SetPosition({0, 6, 10});
  // The batch holds back the start-up of the new components until EndBatch, so the zone is already
  // attached when the bird starts.
  world.BeginBatch();
  auto* bird = go->AddComponent<BirdController>();
  AddZone(*go, {"Wing", {}, body}, bird);
  world.EndBatch();
  bird->Initialize(*kind);
  EXPECT_FALSE(go->activeSelf()) << "a living bird is not shown";
  ShotTarget* zone = bird->AvailableTargets()[0].Get();
  ASSERT_TRUE(bird->GetHitAtTarget(Aim(zone), {0, 6, 10}, Bullet(), 1.0f));
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(zone->Body->isKinematic());
  engine::Collision ground;
  // This test builds no ground, so the landing is called by hand with a collision that holds one
  // default contact.
  ground.contacts.push_back({});
  bird->OnGroundCollision(ground);
  EXPECT_TRUE(bird->DidCollideWithGround());
  // The capture opens after the first landing, so only what the second call logs can end up in it.
  engine::LogCapture log;
  // Plain log lines must pass the sink level here; otherwise an empty capture would prove nothing
  // about the second landing.
  engine::ScopedSinkLevel debug(engine::LogType::Log);
  bird->OnGroundCollision(ground);
  EXPECT_TRUE(log.Lines().empty()) << "a second landing plays nothing";
  bird->Reset();
  EXPECT_FALSE(go->activeSelf());
  // The counter stays at 1 here, whereas the props in the first test come back from their reset
  // with 0.
  EXPECT_EQ(zone->ShotsReceived, 1) << "the bird's reset leaves its counters";
}

}  // namespace
}  // namespace actors_test

namespace actors_test {

// The landing reaches the bird through a collision detector on its zone whose call is bound the way content
// binds it (the bird's object, "OnGroundCollision", the collision as the argument): falling onto the ground
// lands the bird once, and it stays landed while it rests there.
TEST_F(ActorTest, AFallingBirdLandsThroughTheCallBoundToItsCollisionDetector) {
  auto* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 10});
  // A box one unit high centred at y -0.5 has its top face at y 0, so the bird starts 1.5 above
  // the surface.
  ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
  auto kind = std::make_shared<BirdDefinition>();
  kind->MaxHealth = 1;
  auto* go = world.CreateGameObject("Bird");
  go->transform().SetPosition({0, 1.5f, 10});
  world.BeginBatch();
  auto* bird = go->AddComponent<BirdController>();
  AddZone(*go, {"Wing", {}, body}, bird);
  world.EndBatch();
  bird->Initialize(*kind);
  ShotTarget* zone = bird->AvailableTargets()[0].Get();
  // The detector sits on the zone's object because the zone's body is the one that falls and
  // touches the ground.
  auto* detector = zone->gameObject().AddComponent<CollisionDetector>();
  engine::PersistentCall landing;
  landing.target = go;
  landing.operation = "OnGroundCollision";
  // The call passes on the collision that the event carries, which OnGroundCollision takes as its
  // parameter.
  landing.argument.fromEvent = true;
  detector->OnContactEvent.SetPersistentCalls({landing});

  FixedSteps(30);
  EXPECT_FALSE(bird->DidCollideWithGround()) << "a living bird is hidden and does not fall";
  ASSERT_TRUE(bird->GetHitAtTarget(Aim(zone), {0, 6, 10}, Bullet(), 1.0f));
  int steps = 0;
  // The limit of 240 steps turns a landing that never comes into a failed check below instead of
  // an endless loop.
  while (!bird->DidCollideWithGround() && steps < 240) {
    FixedSteps(1);
    ++steps;
  }
  EXPECT_TRUE(bird->DidCollideWithGround()) << "no landing after " << steps << " steps";
  // The bird starts at 1.5, so a height under 0.6 rules out a landing reported while it was still
  // near its start.
  EXPECT_LT(zone->transform().position().y, 0.6f) << "it landed where the ground is";
}

}  // namespace actors_test
