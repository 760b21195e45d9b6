// The gun: its magazine and indices, shots fired in order as hits or misses, the sound choice, the trail.
#include <set>

#include "actor_fixture.h"
#include "engine/core/random.h"
#include "engine/render/line_renderer.h"

namespace actors_test {
namespace {

TEST_F(ActorTest, TheMagazineTakesAsManyShotsAsItHoldsAndRefusesTheNext) {
  engine::LogCapture log;
  WeaponController* gun = MakeGun(3);
  // Starts with the count before any shot is added, so a magazine of three gives four entries, 3
  // down to 0.
  std::vector<int> unassigned{gun->UnassignedTargetCount()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(gun->CanAddTargets());
    gun->AddTarget(Aim(nullptr));
    EXPECT_EQ(gun->MaxTargetIndex(), i);
    unassigned.push_back(gun->UnassignedTargetCount());
  }
  EXPECT_EQ(unassigned, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(gun->CanAddTargets());
  // Kept in a variable so that the refused shot can be searched for among the registered ones
  // below; the count alone would not show whether it had replaced one of them.
  auto extra = Aim(nullptr);
  gun->AddTarget(extra);
  EXPECT_EQ(log.Count("Cannot register targets more than the magazine capacity"), 1);
  EXPECT_EQ(gun->MaxTargetIndex(), 2);
  for (const auto& shot : gun->AimedTargets()) EXPECT_NE(shot, extra);
  gun->ResetTargets();
  EXPECT_FALSE(gun->HasTargets());
  EXPECT_EQ(gun->CurrentAimedTarget(), nullptr);
  EXPECT_TRUE(gun->DoAllTargetsMiss()) << "no aimed shot counts as all missing";
}

TEST_F(ActorTest, ShotsFireInOrderAHitWaitsForItsTrailAndAMissAdvancesAtOnce) {
  engine::LogCapture log;
  auto* player = Player();
  auto* bottle = Prop<BottleController>("Bottle", {0, 0, 10}, {"", {}, nullptr, 1});
  ShotTarget* zone = bottle->AvailableTargets()[0].Get();
  WeaponController* gun = player->Weapon();
  gun->AddTarget(Aim(zone));     // hit
  gun->AddTarget(Aim(nullptr));  // planned miss
  gun->AddTarget(Aim(zone));     // the zone is used up by then: a miss
  EXPECT_FALSE(gun->DoAllTargetsMiss());

  gun->FireAtNextTarget();
  EXPECT_EQ(zone->ShotsReceived, 1);
  EXPECT_FALSE(bottle->IsAlive());
  EXPECT_EQ(gun->CurrentTargetIndex(), 0) << "a hit advances when its trail is sent";
  EXPECT_EQ(gun->RemainingBulletCount(), 6);
  // The index and the bullet count move together in this step: 0 to 1 and 6 to 5. Until then the
  // shot that hit still counts as the current one.
  FixedSteps(1);
  EXPECT_EQ(gun->CurrentTargetIndex(), 1);
  EXPECT_EQ(gun->RemainingBulletCount(), 5);

  gun->FireAtNextTarget();
  EXPECT_EQ(gun->CurrentTargetIndex(), 2) << "a miss advances at once";
  gun->FireAtNextTarget();
  EXPECT_EQ(gun->CurrentTargetIndex(), 3);
  EXPECT_EQ(zone->ShotsReceived, 1);
  // Three shots from six bullets leave three: a miss uses a bullet just as a hit does.
  EXPECT_EQ(gun->RemainingBulletCount(), 3);
  EXPECT_GT(player->Reputation(), 0.0f) << "the one hit earned reputation";
  EXPECT_FALSE(gun->HasTargets());
  // All three shots are used up, so this fourth call only logs that there is no target. That is
  // why the firing effect message below is counted three times and not four.
  gun->FireAtNextTarget();
  EXPECT_EQ(log.Count("Target is null or target index is out of bounds"), 1);
  EXPECT_EQ(log.Count("Bullet firing effect is not specified for weapon: "), 3);
}

TEST_F(ActorTest, AnEmptyMagazineClicksAndKeepsTheShotPending) {
  engine::LogCapture log;
  WeaponController* gun = MakeGun(2);
  gun->AddTarget(Aim(nullptr));
  // Emptied after the shot is registered, so a target is waiting when the gun has nothing to fire.
  // The index stays at 0 and the target stays in the list.
  gun->BulletCount = 0;
  gun->FireAtNextTarget();
  EXPECT_EQ(log.Count("*CLICK* *CLICK*"), 1);
  EXPECT_TRUE(gun->HasTargets());
  EXPECT_EQ(gun->CurrentTargetIndex(), 0);
}

TEST_F(ActorTest, TheSoundChoiceStartsAtTheFirstClipAndNeverRepeatsTheLastOne) {
  // A fixed seed makes the 200 draws below the same on every run.
  engine::Random::InitState(1234);
  // A last index of -1 stands for no clip played yet.
  EXPECT_EQ(WeaponController::ChooseSoundIndex(3, -1), 0);
  EXPECT_EQ(WeaponController::ChooseSoundIndex(1, 0), 0) << "one clip plays every time";
  EXPECT_EQ(WeaponController::ChooseSoundIndex(4, 2), 0) << "clip 0 again after another clip";
  std::set<int> seen;
  int last = 0;
  for (int i = 0; i < 200; ++i) {
    int next = WeaponController::ChooseSoundIndex(3, last);
    EXPECT_NE(next, last);
    EXPECT_GE(next, 0);
    EXPECT_LT(next, 3);
    seen.insert(next);
    // Each choice becomes the last one of the next round, so the rule is tested along a whole
    // sequence.
    last = next;
  }
  // Avoiding repeats could be met by two clips taking turns; this requires that the third is
  // reached as well.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ActorTest, TheTrailLeavesAfterTheHitAndStopsShortOfTheZone) {
  auto* player = Player();
  auto* board = Prop<ItemController>("Board", {0, 1, 10}, {"", {}, nullptr, 99});
  ShotTarget* zone = board->AvailableTargets()[0].Get();
  WeaponController* gun = player->Weapon();
  // A trail made by hand: what a trail template gives.
  BulletController* b = gun->Bullets[0].Get();
  // Two points are set up before the shot because the trail is read back as a start and an end. It
  // begins disabled, so being enabled later shows that the shot was sent.
  auto* line = world.CreateGameObject("Trail")->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetEnabled(false);
  b->BulletTrail = line;
  gun->AddTarget(Aim(zone));
  gun->FireAtNextTarget();
  EXPECT_FALSE(line->enabled()) << "the hit comes first; the trail waits for the next physics step";
  EXPECT_LT(board->Health, 10.0f);
  FixedSteps(1);
  ASSERT_TRUE(line->enabled());
  const Vector3 muzzle = gun->BulletSpawnPosition->transform().position();
  // Measured from the muzzle, since the shortening applies along the line from there to the zone.
  // A zone 10 away would give a trail about 8.5 long.
  const float zoneDistance = engine::Vec3::Distance(muzzle, zone->GetTargetPosition());
  EXPECT_NEAR(engine::Vec3::Distance(line->GetPosition(0), muzzle), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Vec3::Distance(line->GetPosition(1), muzzle), zoneDistance - 1.5f, 0.06f);
}

TEST_F(ActorTest, AGunTakesItsBulletsTrailsAndEffectsWithItWhenDestroyed) {
  WeaponController* gun = MakeGun(2);
  // The references are copied out because the gun's own list goes away with it. A reference tests
  // false once its object is destroyed.
  std::vector<engine::Ref<BulletController>> bullets(gun->Bullets.begin(), gun->Bullets.end());
  ASSERT_EQ(bullets.size(), 2u);
  // Checked while the gun still exists, so that false afterwards means destroyed and not never
  // filled.
  for (const auto& b : bullets) ASSERT_TRUE(b);
  gun->Destroy();
  // The bullets are looked at only after a world step has followed the Destroy call.
  world.Step(0.016f);
  for (const auto& b : bullets) EXPECT_FALSE(b);
}

}  // namespace
}  // namespace actors_test
