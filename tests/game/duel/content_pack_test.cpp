// The shipped content pack: two progressions of ten levels whose difficulty rises from the first level to the
// last, gangs that between them field every enemy and prop kind the content defines, a gang fight in each
// progression, reward guns that each improve on the one before, and every level won with the starting gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "engine/ui/rect_transform.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/character_definition.h"
#include "game/actors/damage_rule.h"
#include "game/actors/props/explosive_item_controller.h"
#include "game/actors/props/prop_definitions.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/duel/gang.h"
#include "game/duel/level_parameters.h"
#include "game/duel/shot_target_list.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/progression/level_progression_definition.h"
#include "game/screens/gameplay_canvas_controller.h"
#include "game/screens/shot_target_marker.h"
#include "game/shell/application_scene.h"
#include "game/shell/view_state.h"
#include "tests/game/duel/duel_driver.h"

using namespace duel_test;
using Corvane::Dueling::ActorDefinition;
using Corvane::Dueling::GangDefinition;
using Corvane::Dueling::LevelParameters;
using Corvane::Dueling::WeaponDefinition;

namespace {

constexpr int LEVELS_PER_PROGRESSION = 10;

class ContentPack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.Start(false)) << driver.content.errors().ToString();
    driver.Step(2);
  }
  DuelingGame* EnterGameplay() {
    auto* scene = Corvane::Controlling::Application::Instance().CurrentScene();
    if (!scene) return nullptr;
    for (auto& state : *scene->ViewStates)
      if (state && state->Name == "Gameplay") scene->SetViewState(state.Get());
    return driver.Game();
  }
  const LevelParameters* Prepare(int cumulativeIndex) {
    driver.Manager().PrepareLevel(cumulativeIndex);
    driver.Step();
    return driver.Game() ? driver.Game()->LevelParameters().get() : nullptr;
  }
  DuelDriver driver{engine::Content::DefaultRoot(), "GameScene"};
};

TEST_F(ContentPack, TwoProgressionsOfTenLevelsEachHoldAGangFightAndEveryLevelHasItsIntro) {
  const auto& games = driver.Manager().Games;
  ASSERT_EQ(games.size(), 2u);
  int cumulative = 0;
  for (size_t g = 0; g < games.size(); ++g) {
    SCOPED_TRACE("progression " + std::to_string(g));
    ASSERT_EQ(games[g]->LevelCount(), LEVELS_PER_PROGRESSION);
    int gangFights = 0;
    for (int l = 0; l < LEVELS_PER_PROGRESSION; ++l, ++cumulative) {
      const LevelParameters* level = Prepare(cumulative);
      ASSERT_NE(level, nullptr) << "level " << cumulative + 1;
      EXPECT_FALSE(level->LevelIntroAnnouncements.empty()) << level->id();
      gangFights += dynamic_cast<Corvane::Dueling::GangFightDuelingGame*>(driver.Game()) != nullptr;
    }
    EXPECT_GE(gangFights, 1);
  }
}

// Each level asks for more reputation, aims with a narrower window and meets tougher enemies than the one
// before, across the boundary between the progressions too.
TEST_F(ContentPack, DifficultyRisesWithEveryLevelOfBothProgressions) {
  const int total = driver.Manager().TotalLevelCount();
  int reputation = 0;
  float accuracy = 1e9f, health = 0.0f;
  for (int i = 0; i < total; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    ASSERT_NE(Prepare(i), nullptr);
    const auto& m = driver.Manager();
    EXPECT_GT(m.GetReputationToPassCurrentLevel(), reputation);
    EXPECT_LT(m.GetPlayerAccuracyMultiplierForCurrentLevel(), accuracy);
    EXPECT_GT(m.GetEnemyHealthMultiplierForCurrentLevel(), health);
    reputation = m.GetReputationToPassCurrentLevel();
    accuracy = m.GetPlayerAccuracyMultiplierForCurrentLevel();
    health = m.GetEnemyHealthMultiplierForCurrentLevel();
  }
  // The aiming window never shrinks below two thirds of the progression's first (the first levels' own easing
  // aside), nor does an enemy more than double.
  EXPECT_GT(accuracy, 0.66f);
  EXPECT_LT(health, 2.2f);
}

// After the last level the game plays the first again with its own difficulty while the count goes on.
TEST_F(ContentPack, TheLevelAfterTheLastIsTheFirstAgainWithTheCountGoingOn) {
  const int total = driver.Manager().TotalLevelCount();
  const LevelParameters* first = Prepare(0);
  const int firstReputation = driver.Manager().GetReputationToPassCurrentLevel();
  PlayerProgress::SetHighestCompletedLevelIndex(total - 1);
  driver.Manager().PrepareNextLevel();
  driver.Step();
  ASSERT_NE(driver.Game(), nullptr);
  EXPECT_EQ(driver.Game()->LevelParameters().get(), first);
  EXPECT_EQ(driver.Manager().GetCurrentLevelNo(), total + 1);
  EXPECT_EQ(driver.Manager().GetReputationToPassCurrentLevel(), firstReputation);
}

TEST_F(ContentPack, TheLevelsFieldEveryEnemyAndPropKindOfTheContent) {
  std::set<const ActorDefinition*> used;
  for (const auto& progression : driver.Manager().Games)
    for (const auto& level : progression->Levels)
      for (const auto& gang : level->Gangs) {
        for (const auto& m : gang->Members) used.insert(m.get());
        for (const auto& i : gang->Items) used.insert(i.get());
        for (const auto& e : gang->ExtraItems) used.insert(e.get());
      }
  const auto& db = *driver.content.database();
  int kinds = 0;
  for (const auto& actor : db.GetAll<ActorDefinition>()) {
    if (dynamic_cast<const Corvane::Dueling::PlayerCharacterDefinition*>(actor.get())) continue;
    ++kinds;
    EXPECT_TRUE(used.count(actor.get())) << actor->id() << " is in no level";
  }
  EXPECT_GE(kinds, 12) << "five enemy kinds and seven prop kinds";
}

// The chest's guns, in offering order: each has its own picture in its own metal's colour (no plain white, no two
// alike) and does more per magazine than the gun before (the starting gun first), by a bigger magazine, harder
// bullets or both.
TEST_F(ContentPack, EachRewardGunHasItsOwnPictureAndOutgunsTheOneBefore) {
  const auto& m = driver.Manager();
  ASSERT_GE(m.RewardWeapons.size(), 2u);
  auto firepower = [](const WeaponDefinition& w) {
    return w.MagazineCapacity * w.BulletDefinition->BaseDamage;
  };
  const WeaponDefinition* before = m.DefaultPlayerWeapon.get();
  std::set<std::string> ids{before->Id}, pictures;
  std::vector<engine::Color> colours;
  for (const auto& w : m.RewardWeapons) {
    SCOPED_TRACE(w->Id);
    EXPECT_TRUE(ids.insert(w->Id).second) << "offered twice";
    EXPECT_TRUE(static_cast<bool>(w->RewardImage)) << "no picture on the chest";
    EXPECT_TRUE(pictures.insert(w->RewardImage.name()).second) << "the same picture as another gun";
    EXPECT_NE(w->RewardImageColor, engine::Color::White()) << "the picture has no colour of its own";
    for (const engine::Color& c : colours) EXPECT_NE(w->RewardImageColor, c) << "the same colour as another gun";
    colours.push_back(w->RewardImageColor);
    EXPECT_GT(firepower(*w), firepower(*before));
    EXPECT_TRUE(w->MagazineCapacity > before->MagazineCapacity ||
                w->BulletDefinition->BaseDamage > before->BulletDefinition->BaseDamage);
    before = w.get();
  }
}

// A gang fight offers one zone of each member on the bar, drawn at random, and a duel is lost as soon as one
// member still stands after the player's shots. So in every gang of a gang-fight level the starting gun's
// magazine must down every member with perfect shots even when each is offered its worst zone (a limb), at that
// level's enemy health (the kill-count growth at its floor, as for a new player).
TEST_F(ContentPack, EveryGangOfAGangFightIsDownedByOneMagazineWhateverZonesTheBarOffers) {
  const int total = driver.Manager().TotalLevelCount();
  const auto* gun = driver.Manager().DefaultPlayerWeapon.get();
  int gangFights = 0;
  for (int i = 0; i < total; ++i) {
    Prepare(i);
    auto* game = dynamic_cast<Corvane::Dueling::GangFightDuelingGame*>(driver.Game());
    if (!game) continue;
    ++gangFights;
    for (const auto& gang : game->Gangs()) {
      SCOPED_TRACE("level " + std::to_string(i + 1) + ", " + gang->Definition->Name);
      int worstCase = 0;
      for (const auto& member : gang->Members) {
        int worst = 0;
        for (const auto& zone : member->AvailableTargets()) {
          if (zone->Definition->DoesDisarm) {
            worst = std::max(worst, 1);
            continue;
          }
          auto shot = Corvane::Dueling::ShotAimingData::Make(zone.Get(), 0.0f);
          const int damage = Corvane::Dueling::DamageRule::GetDamage(gun->BulletDefinition.get(), shot.get());
          ASSERT_GT(damage, 0) << zone->gameObject().name();
          worst = std::max(worst, (member->FullHealth() + damage - 1) / damage);
        }
        worstCase += worst;
      }
      EXPECT_LE(worstCase, gun->MagazineCapacity);
    }
  }
  EXPECT_GE(gangFights, 2);
}

// Plays one level with the starting gun and perfect shots only, duel after duel, until it is complete. A duel
// lost is the level lost (the gang's answer kills the player whenever a member still stands), so each duel must
// put the whole gang down with one magazine: props first (not the kegs, whose blast would end the duel early),
// then every member shot down while rounds are left for the ones after it, else disarmed. Only zones the aiming
// bar offers are shot: in a duel the current member's (its gun hand always among them) and the props', in a gang
// fight the one zone the bar offers for each member.
class EveryLevel : public ContentPack, public ::testing::WithParamInterface<int> {
 protected:
  // The zones whose markers the gameplay screen shows now (it lays them out of the duel's candidates).
  std::vector<Corvane::Dueling::ShotTarget*> Offered() const {
    std::vector<Corvane::Dueling::ShotTarget*> zones;
    auto* screen = driver.world.FindObjectOfType<Corvane::Dueling::CanvasControllers::GameplayCanvasController>(true);
    if (!screen) return zones;
    for (const auto& marker : screen->markers())
      if (marker && marker->gameObject().activeInHierarchy() && marker->Target) zones.push_back(marker->Target.Get());
    return zones;
  }
  Corvane::Dueling::ShotTarget* OfferedZoneOf(const Corvane::Dueling::ActorController& member) const {
    for (auto* zone : Offered())
      if (zone->Owner.Get() == &member) return zone;
    return nullptr;
  }
  // Of the member's zones on the bar: the gun hand, or else the one that does the most damage.
  Corvane::Dueling::ShotTarget* OfferedZoneOf(const Corvane::Dueling::ActorController& member, bool hand) const {
    Corvane::Dueling::ShotTarget* best = nullptr;
    float bestDamage = -1.0f;
    for (auto* zone : Offered()) {
      if (zone->Owner.Get() != &member || !zone->Definition || zone->Definition->DoesDisarm != hand) continue;
      if (zone->Definition->MaxDamageMultiplier > bestDamage) best = zone, bestDamage = zone->Definition->MaxDamageMultiplier;
    }
    return best;
  }
};

TEST_P(EveryLevel, IsWonWithTheStartingGunByPerfectShots) {
  const int index = GetParam();
  PlayerProgress::SetHighestCompletedLevelIndex(index - 1);
  driver.Manager().PrepareHighestUnfinishedLevel();
  driver.Step();
  DuelingGame* game = EnterGameplay();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(driver.Manager().GetCumulativeLevelIndex(), index);
  constexpr int MAX_DUELS = 10;
  int duel = 0;
  for (; duel < MAX_DUELS && driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) == 0; ++duel) {
    SCOPED_TRACE("duel " + std::to_string(duel + 1));
    ASSERT_EQ(driver.Count(PlayerProgress::EVENT_LEVEL_FAILED), 0) << driver.Transcript();
    if (duel == 0) driver.StartDuel();
    else driver.Raise(PlayerProgress::EVENT_END_COUNTDOWN);
    ASSERT_TRUE(driver.InState(game->PlayerInputState.get()));
    Corvane::Dueling::Gang* gang = driver.Gang();
    auto* weapon = driver.Player()->Weapon();
    ASSERT_NE(weapon, nullptr);
    auto aiming = [&] { return driver.InState(game->PlayerInputState.get()) && weapon->CanAddTargets(); };
    int members = 0;
    for (const auto& m : gang->Members) members += m && m->IsActive();
    for (const auto& item : gang->Items) {
      if (!item || dynamic_cast<Corvane::Dueling::ExplosiveItemController*>(item.Get())) continue;
      if (!aiming() || weapon->UnassignedTargetCount() <= members) break;
      if (Corvane::Dueling::ShotTarget* zone = OfferedZoneOf(*item)) driver.Shoot(zone);
    }
    const bool gangFight = dynamic_cast<Corvane::Dueling::GangFightDuelingGame*>(game) != nullptr;
    // A gang fight's bar may leave a member out while others are on it; each member shot down takes its zone off
    // and lays the bar anew, so the one left out comes on.
    while (gangFight && aiming()) {
      Corvane::Dueling::ShotTarget* zone = nullptr;
      for (const auto& m : gang->Members)
        if (!zone && m && m->IsActive() && !m->IsMarkedToBeDisabled()) zone = OfferedZoneOf(*m);
      if (!zone) break;
      driver.Shoot(zone);
    }
    for (const auto& m : gang->Members) {
      if (gangFight) break;
      if (!m || !m->IsActive()) continue;
      --members;
      // Only what the bar offers: its zones of this member, and always its gun hand, or a member whose bullets
      // run short could not be beaten.
      ASSERT_NE(OfferedZoneOf(*m, true), nullptr) << "no gun hand of " << m->gameObject().name() << " on the bar";
      while (aiming() && !m->IsMarkedToBeDisabled() && weapon->UnassignedTargetCount() > members + 1 &&
             OfferedZoneOf(*m, false))
        driver.Shoot(OfferedZoneOf(*m, false));
      if (aiming() && !m->IsMarkedToBeDisabled()) driver.Shoot(OfferedZoneOf(*m, true));
    }
    const int completed = driver.Count(PlayerProgress::EVENT_SHOOTOUT_COMPLETED);
    ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_SHOOTOUT_COMPLETED) > completed; }, 20))
        << driver.Transcript();
    const int countdowns = driver.Count(PlayerProgress::EVENT_START_COUNTDOWN);
    ASSERT_TRUE(driver.StepUntil([&] {
      return driver.Count(PlayerProgress::EVENT_START_COUNTDOWN) > countdowns ||
             driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) + driver.Count(PlayerProgress::EVENT_LEVEL_FAILED) > 0;
    }, 20)) << driver.Transcript();
  }
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_LEVEL_FAILED), 0) << driver.Transcript();
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED), 1) << "not won in " << MAX_DUELS << " duels";
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), index);
  EXPECT_GE(game->CollectedLevelReputation, static_cast<float>(driver.Manager().GetReputationToPassCurrentLevel()));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 2 * LEVELS_PER_PROGRESSION),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
