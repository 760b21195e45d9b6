#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.h"
#include "game/actors/props/item_controller.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameter_provider.h"
#include "game/duel/states/dueling_game_shootout_state.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/motion/shoot_vfx_handler.h"
#include "game/motion/sinusoid_translation.h"
#include "game/motion/time_driven_rotater.h"
#include "game/motion/wiggle.h"
#include "game/shell/application_scene.h"
#include "game/shell/view_state.h"
#include "tests/game/duel/duel_driver.h"

using namespace duel_test;

namespace {

// The shipped game: GameScene started headless, the gameplay view entered as its button does, levels of the
// shipped progression played by the screens' events.
class ShippedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.Start(false)) << driver.content.errors().ToString();
    driver.Step(2);
  }
  DuelingGame* EnterGameplay() {
    ApplicationScene* scene = Corvane::Controlling::Application::Instance().CurrentScene();
    if (!scene) return nullptr;
    for (auto& state : *scene->ViewStates)
      if (state && state->Name == "Gameplay") scene->SetViewState(state.Get());
    return driver.Game();
  }
  DuelDriver driver{engine::Content::DefaultRoot(), "GameScene"};
};

TEST_F(ShippedLevel, TheFirstLevelIsWonWithPerfectShotsAndTheSecondLostByAnIdlePlayer) {
  DuelingGame* game = EnterGameplay();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(driver.InState(game->LevelStartState.get()));
  EXPECT_EQ(driver.Manager().GetCurrentLevelNo(), 1);
  auto* rig = Corvane::Controlling::Application::Instance().CurrentScene()->CurrentCameraController();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->currentParameters().front().get(), driver.Gang()->CameraParameterProvider->Parameters.get())
      << "the level start hands the duel framing to the rig";
  driver.StartDuel();
  for (const auto& m : driver.Gang()->Members) {
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
  }
  ASSERT_TRUE(driver.InState(game->ShootoutState.get()));
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) == 1; }, 20))
      << driver.Transcript();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 0);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 25 + 2 * 5);
  EXPECT_GE(game->CollectedLevelReputation, 30.0f);

  // The success screen's continue: the next level, entered through the gameplay view again.
  driver.Manager().PrepareNextLevel();
  driver.Step();
  game = EnterGameplay();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(driver.Manager().GetCurrentLevelNo(), 2);
  driver.StartDuel();
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_FAILED) == 1; }, 20))
      << driver.Transcript();
  EXPECT_FALSE(driver.Player()->IsActive());
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 0) << "a failed level stores nothing";
}

// The third level: a row of bottles, then a gang with a powder keg at the second spawner, then the first gang's
// pair again back at the first spawner; the camera brings each gang up and frames it with the player.
TEST_F(ShippedLevel, TheThirdLevelMeetsThreeGangsOnTwoSpawnersWithAKegBlastOnTheWay) {
  PlayerProgress::SetHighestCompletedLevelIndex(1);
  driver.Manager().PrepareHighestUnfinishedLevel();
  driver.Step();
  DuelingGame* game = EnterGameplay();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Gangs().size(), 3u);
  auto* rig = Corvane::Controlling::Application::Instance().CurrentScene()->CurrentCameraController();
  driver.StartDuel();
  for (const auto& item : driver.Gang()->Items) driver.Shoot(DuelDriver::Zone(*item, "Zone"));
  ASSERT_TRUE(driver.StepUntil([&] { return driver.InState(game->ShootoutState.get()); }, 1));
  EXPECT_EQ(game->ShootoutState->DuelPerformance(), Corvane::Dueling::DuelPerformanceType::ShotAllFourItems);
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == 2; }, 20))
      << driver.Transcript();
  EXPECT_EQ(game->CurrentGangIndex(), 1);
  EXPECT_EQ(game->CurrentSpawnerIndex(), 1);
  EXPECT_TRUE(rig->IsCloseToDestination());
  EXPECT_EQ(rig->currentParameters().front().get(), driver.Gang()->CameraParameterProvider->Parameters.get());
  driver.Raise(PlayerProgress::EVENT_END_COUNTDOWN);
  Corvane::Dueling::ItemController* keg = driver.Gang()->Items[0].Get();
  driver.Shoot(DuelDriver::Zone(*keg, "Zone"));
  ASSERT_TRUE(driver.InState(game->ShootoutState.get())) << "the keg starts the shootout";
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == 3; }, 20))
      << driver.Transcript();
  EXPECT_EQ(game->CurrentGangIndex(), 2);
  EXPECT_EQ(game->CurrentSpawnerIndex(), 0);
  driver.Raise(PlayerProgress::EVENT_END_COUNTDOWN);
  for (const auto& m : driver.Gang()->Members) {
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
  }
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) == 1; }, 20))
      << driver.Transcript();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 2);
}

// The fourth level is a gang fight: every member (one zone each) and the crow are on the bar at once; disarming
// all three ends the duel with none of them shot.
TEST_F(ShippedLevel, TheGangFightLevelIsWonByDisarmingTheWholeGangTwice) {
  PlayerProgress::SetHighestCompletedLevelIndex(2);
  driver.Manager().PrepareHighestUnfinishedLevel();
  driver.Step();
  DuelingGame* game = EnterGameplay();
  ASSERT_NE(dynamic_cast<Corvane::Dueling::GangFightDuelingGame*>(game), nullptr);
  for (int duel = 0; duel < 2; ++duel) {
    SCOPED_TRACE(duel);
    if (duel == 0) driver.StartDuel();
    else driver.Raise(PlayerProgress::EVENT_END_COUNTDOWN);
    for (const auto& m : driver.Gang()->Members) driver.Shoot(DuelDriver::Zone(*m, "RightHand"));
    ASSERT_TRUE(driver.InState(game->ShootoutState.get()));
    ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_SHOOTOUT_COMPLETED) == duel + 1; }, 20))
        << driver.Transcript();
    if (duel == 0)
      ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) == 2; }, 10));
  }
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_ACTOR_IS_DISARMED), 6);
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED), 1) << driver.Transcript();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 3);
}

// Every shipped level sets up and starts: gangs on the ground at their spawners, a finite framing.
TEST_F(ShippedLevel, EveryShippedLevelSetsUpWithItsGangsOnTheGround) {
  const int levels = driver.Manager().TotalLevelCount();
  ASSERT_EQ(levels, 20);
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE(i);
    driver.Manager().PrepareLevel(i);
    driver.Step();
    DuelingGame* game = EnterGameplay();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsInitialized());
    EXPECT_FALSE(game->Gangs().empty());
    for (const auto& m : driver.Gang()->Members) EXPECT_NEAR(m->transform().position().y, 0.0f, 0.02f);
    const auto& framing = *driver.Gang()->CameraParameterProvider->Parameters;
    EXPECT_TRUE(std::isfinite(framing.FieldOfView) && std::isfinite(framing.Distance));
    EXPECT_LT(framing.Distance, 0.0f);
    // The rig hides the ground it comes down to: the scene's ground and the level's street, all on layer 9.
    ASSERT_TRUE(Corvane::Dueling::CameraController::GroundRenderersSource);
    auto ground = Corvane::Dueling::CameraController::GroundRenderersSource();
    EXPECT_GE(ground.size(), 2u);
    for (engine::Renderer* r : ground) EXPECT_EQ(r->gameObject().layer(), 9);
  }
}

}  // namespace

namespace {

// Both towns dress their street with moving scenery: a wheel turning about its own forward axis, a sign swinging
// on the saloon, tumbleweed drifting. They run while the level plays, and a gunslinger's shot puffs smoke at its
// gun through the shot animation's event.
TEST_F(ShippedLevel, EachTownsSceneryMovesAndAShotPuffsSmokeAtTheGun) {
  struct Case {
    int levelIndex;
    const char* town;
  };
  for (const Case& c : {Case{0, "Dry Gulch"}, Case{10, "Red Mesa"}}) {
    PlayerProgress::SetHighestCompletedLevelIndex(c.levelIndex - 1);
    driver.Manager().PrepareHighestUnfinishedLevel();
    driver.Step();
    DuelingGame* game = EnterGameplay();
    ASSERT_NE(game, nullptr) << c.town;
    auto rotaters = game->gameObject().GetComponentsInChildren<TimeDrivenRotater>();
    auto swings = game->gameObject().GetComponentsInChildren<SinusoidTranslation>();
    auto drifts = game->gameObject().GetComponentsInChildren<Wiggle>();
    ASSERT_FALSE(rotaters.empty()) << c.town;
    ASSERT_FALSE(swings.empty()) << c.town;
    ASSERT_FALSE(drifts.empty()) << c.town;
    std::vector<engine::Quat> turns;
    std::vector<engine::Vector3> places;
    for (auto* r : rotaters) turns.push_back(r->transform().rotation());
    for (auto* s : swings) places.push_back(s->transform().position());
    for (auto* w : drifts) places.push_back(w->transform().position());
    driver.StepSeconds(1.5f);
    for (size_t i = 0; i < rotaters.size(); ++i) {
      const engine::Vector3 axis = rotaters[i]->transform().forward();
      EXPECT_LT(glm::distance(axis, turns[i] * engine::Vec3::Forward), 1e-3f) << c.town << ": the axis stays";
      const float turned = engine::Quaternion::Angle(turns[i], rotaters[i]->transform().rotation());
      EXPECT_GT(turned, 10.0f) << c.town << " " << rotaters[i]->gameObject().name();
    }
    size_t at = 0;
    for (auto* s : swings)
      EXPECT_GT(glm::distance(s->transform().position(), places[at++]), 1e-3f) << c.town << " sign";
    for (auto* w : drifts)
      EXPECT_GT(glm::distance(w->transform().position(), places[at++]), 1e-3f) << c.town << " tumbleweed";

    // The player's first shot of the duel.
    driver.StartDuel();
    auto* smoke = driver.Player()->GetComponent<ShootVfxHandler>();
    ASSERT_NE(smoke, nullptr) << c.town;
    ASSERT_TRUE(smoke->MuzzleFlashAndSmoke) << c.town;
    EXPECT_FALSE(smoke->MuzzleFlashAndSmoke->isPlaying()) << c.town;
    for (const auto& m : driver.Gang()->Members) {
      driver.Shoot(DuelDriver::Zone(*m, "Body"));
      driver.Shoot(DuelDriver::Zone(*m, "Body"));
    }
    for (const auto& item : driver.Gang()->Items) driver.Shoot(DuelDriver::Zone(*item, "Zone"));
    EXPECT_TRUE(driver.StepUntil([&] { return smoke->MuzzleFlashAndSmoke->isPlaying(); }, 10))
        << c.town << "\n" << driver.Transcript();
    driver.Raise(PlayerProgress::EVENT_FORCE_END_GAME);
    driver.Step();
  }
}

}  // namespace
