/*
 * Drives a GameManager in a small world and checks what it stores, computes, logs and forwards.
 * GameManagerTest supplies the recording services, event manager and analytics manager, and covers
 * creation, the mapping from one cumulative level index to a progression and level, difficulty,
 * and weapons. GameManagerGameTest adds content files whose templates hold FakeGame components, so
 * a prepared level gets a real game whose calls land in g_calls. Player progress lives in the
 * preference store, outside the world, so a test can set it before or after the manager exists.
 * Calls to Reopen() precede reads that must still find the stored value.
 */
#include "game/progression/game_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/asset_database.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/actors/weapon_definition.h"
#include "game/duel/level_parameters.h"
#include "game/progress/player_progress.h"
#include "game/progression/level_progression_definition.h"
#include "game/progression/progression_events.h"
#include "game/services/analytics_manager.h"
#include "game/services/recording_services.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_game.h"
#include "tests/game/support/checkpoint_recorder.h"
#include "tests/game/support/quiet_game.h"
#include "tests/game/support/preference_store_fixture.h"
#include "tests/game/support/shipped_manager_content.h"

// A game that writes down what the framework asks of it.
namespace game_manager_test {

// Entries read "Name.Call", in call order across all fake games. A global, because template
// instantiation creates the games and a destroyed game's calls must stay readable. It outlives a
// test, so GameManagerGameTest clears it on construction.
inline std::vector<std::string> g_calls;

// Being a component as well as a game lets a template carry it, so the manager has to find it
// among the instantiated objects just like a real game.
class FakeGame : public engine::Component, public corvane_test::QuietGame {
 public:
  std::string Name;
  // PlayTime and Progress come from the template and never change, which gives the finish reports
  // fixed numbers to check.
  float PlayTime = 0.0f;
  float Progress = 0.0f;
  // Parameters and Host stay empty until Initialize stores what the manager passed, so tests can
  // compare both with the level and the manager.
  engine::AssetRef<Corvane::Dueling::LevelParameters> Parameters;
  Corvane::Controlling::Core::IGameHost* Host = nullptr;

  engine::AssetRef<Corvane::Dueling::LevelParameters> LevelParameters() const override { return Parameters; }
  bool IsInitialized() const override { return Parameters != nullptr; }
  void OnGameUpdate() override { Note("OnGameUpdate"); }
  void OnGameLateUpdate() override { Note("OnGameLateUpdate"); }
  void Initialize(engine::AssetRef<Corvane::Dueling::LevelParameters> levelParameters,
                  Corvane::Controlling::Core::IGameHost& host) override {
    Parameters = levelParameters;
    Host = &host;
    Note("Initialize");
  }
  float GetPlayTime() const override { return PlayTime; }
  float GetProgress() const override { return Progress; }
  // Removes the whole instantiated tree, not just the object holding the component. In game A the
  // component sits on the child "Logic"; destroying only that object would leave the root "GameA"
  // behind. The call is noted first, while the component is certainly still there.
  void Destroy() override {
    Note("Destroy");
    world().Destroy(&transform().root().gameObject());
  }

 private:
  // Prefixing the name tells the games of two levels apart in one shared list, as in "A.Destroy"
  // followed by "B.Initialize".
  void Note(const std::string& call) const { g_calls.push_back(Name + "." + call); }
};

}  // namespace game_manager_test

// The registered string is the "type" that the JSON templates below use, so the two must match.
// Without the registration the templates could not create the component.
ENGINE_REGISTER_COMPONENT(game_manager_test::FakeGame, "GameManagerTestFakeGame",
                          [](engine::TypeBuilder<game_manager_test::FakeGame>& t) {
                            using F = game_manager_test::FakeGame;
                            // Just the fields a template may set are listed. Parameters and Host
                            // are left out because they must come from Initialize.
                            t.Field("Name", &F::Name).Field("PlayTime", &F::PlayTime).Field("Progress", &F::Progress);
                          });

namespace {

using Corvane::Controlling::Core::GameDefinition;
using Corvane::Controlling::Core::LevelProgressionDefinition;
using Corvane::Core::GameManager;
using Corvane::Dueling::LevelParameters;
using Corvane::Dueling::PlayerProgress;
using Corvane::Dueling::WeaponDefinition;
using ProgressionPtr = std::shared_ptr<LevelProgressionDefinition>;
using WeaponPtr = std::shared_ptr<WeaponDefinition>;

// Apart from the level count, the defaults equal those expected of a new
// LevelProgressionDefinition in ANewProgressionHasTheEditorDefaults. A test therefore names only
// the values it is about, and the rest leave the multipliers at 1.
struct ProgressionValues {
  int levels = 1;
  int reputationFirst = 30;
  int reputationIncrement = 2;
  float accuracyFirst = 1.0f;
  float accuracyPerLevel = 1.0f;
  float healthFirst = 1.0f;
  float healthIncrement = 0.0f;
};

// Each level gets its own LevelParameters object. Sharing one would let a GameId written for one
// level show up in another. No GameDefinition is set, so most managers here are created from
// progressions without one.
ProgressionPtr MakeProgression(const ProgressionValues& v) {
  auto p = std::make_shared<LevelProgressionDefinition>();
  for (int i = 0; i < v.levels; ++i) p->Levels.push_back(std::make_shared<LevelParameters>());
  p->ReputationToPassFirstLevel = v.reputationFirst;
  p->ReputationIncrementPerLevel = v.reputationIncrement;
  p->AccuracyMultiplierForFirstLevel = v.accuracyFirst;
  p->AccuracyMultiplierPerOtherLevels = v.accuracyPerLevel;
  p->EnemyHealthMultiplierForFirstLevel = v.healthFirst;
  p->EnemyHealthMultiplierIncrementPerLevel = v.healthIncrement;
  return p;
}

// For tests that care about positions only; difficulty keeps the defaults of 30 reputation plus 2
// per level.
ProgressionPtr MakeProgression(int levels) { return MakeProgression(ProgressionValues{.levels = levels}); }

// The name equals the id, so a weapon can be recognised by either. Tests mostly compare the
// pointers themselves, which shows that the manager hands back the very definition it was given.
WeaponPtr MakeWeapon(const std::string& id) {
  auto w = std::make_shared<WeaponDefinition>();
  w->Id = id;
  w->Name = id;
  return w;
}

class GameManagerTest : public corvane_test::PreferenceStoreFixture {
 protected:
  // The recording services are installed while the members are initialised, so they are in place
  // before the analytics manager is created in the body. The world is made current before any
  // object goes into it.
  GameManagerTest() : m_services(corvane_test::RecordingServices::Install()) {
    m_world.MakeCurrent();
    m_world.CreateGameObject("EventManager")->AddComponent<Corvane::Core::EventManager>();
    m_analytics = m_world.CreateGameObject("AnalyticsManager")->AddComponent<Corvane::Integration::AnalyticsManager>();
  }

  // The manager as a template would make it: fields set before its creation step runs.
  GameManager& CreateManager(std::vector<ProgressionPtr> games, std::vector<WeaponPtr> rewards = {},
                               WeaponPtr defaultWeapon = MakeWeapon("weapons/default")) {
    // The batch holds the creation step back until EndBatch. Creation reads the default weapon and
    // writes into the levels, so the fields have to be filled in between; run at AddComponent, it
    // would find them empty.
    m_world.BeginBatch();
    auto* manager = m_world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    manager->Games.assign(games.begin(), games.end());
    manager->RewardWeapons.assign(rewards.begin(), rewards.end());
    manager->DefaultPlayerWeapon = defaultWeapon;
    m_world.EndBatch();
    // The world owns the manager. The reference is no longer good once that object is destroyed,
    // which is what happens to a second manager in the same world.
    return *manager;
  }

  // Members are destroyed in reverse order, so the world goes first, then the recording services,
  // and the reset last. Moving this below the world would run the reset while managers still
  // exist.
  corvane_test::ServiceEnvironmentReset m_resetServices;
  std::shared_ptr<corvane_test::RecordingServices> m_services;
  engine::World m_world;
  // Not owned: the world holds the component. It is kept so that a test can remove the analytics
  // manager and see what happens without it.
  Corvane::Integration::AnalyticsManager* m_analytics = nullptr;

  // What the event-report service received (level start and finish reports, flushes).
  std::vector<std::string> Reports() const { return m_services->Of("report"); }
};

// ---- creation ----

TEST_P(GameManagerTest, CreationStoresTheDefaultWeaponIdForANewPlayer) {
  // No weapon id has been stored yet, so creation has to write the default one. The same read
  // after Reopen() shows that the id went into the store.
  CreateManager({MakeProgression(3)});
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "weapons/default");
  Reopen();
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "weapons/default");
}

TEST_P(GameManagerTest, CreationKeepsAWeaponIdAlreadyStored) {
  // Stored before the manager exists. The rifle is neither the default nor a reward weapon, so
  // creation must leave even an id it does not know untouched.
  PlayerProgress::SetCurrentWeaponId("weapons/rifle");
  CreateManager({MakeProgression(3)});
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), "weapons/rifle");
}

TEST_P(GameManagerTest, CreationCopiesEachProgressionsGameIdIntoItsLevels) {
  auto dueling = std::make_shared<GameDefinition>();
  dueling->Id = 0;
  auto other = std::make_shared<GameDefinition>();
  other->Id = 7;
  auto first = MakeProgression(2);
  first->GameDefinition = dueling;
  auto second = MakeProgression(3);
  second->GameDefinition = other;
  // With -5 in place beforehand, finding 0 proves that the id was written, whatever a new
  // LevelParameters holds. It also shows that 0 counts as a valid id and not as "none".
  for (auto& level : first->Levels) level->GameId = -5;
  CreateManager({first, second});
  for (const auto& level : first->Levels) EXPECT_EQ(level->GameId, 0);
  for (const auto& level : second->Levels) EXPECT_EQ(level->GameId, 7);
}

TEST_P(GameManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirst) {
  GameManager& first = CreateManager({MakeProgression(3)});
  CreateManager({MakeProgression(5)});
  // Gives the world a frame to carry out the second manager's removal before the managers are
  // counted.
  m_world.Step(1.0f / 60.0f);
  // Both checks are needed: the instance must not have moved to the newcomer, and the newcomer
  // must be gone from the world.
  EXPECT_EQ(GameManager::Instance(), &first);
  EXPECT_EQ(m_world.FindObjectsOfType<GameManager>().size(), 1u);
}

// ---- progressions ----

TEST_P(GameManagerTest, ANewProgressionHasTheEditorDefaults) {
  const LevelProgressionDefinition progression;
  EXPECT_EQ(progression.GameDefinition, nullptr);
  EXPECT_TRUE(progression.Levels.empty());
  EXPECT_EQ(progression.ReputationToPassFirstLevel, 30);
  EXPECT_EQ(progression.ReputationIncrementPerLevel, 2);
  EXPECT_FLOAT_EQ(progression.AccuracyMultiplierForFirstLevel, 1.0f);
  EXPECT_FLOAT_EQ(progression.AccuracyMultiplierPerOtherLevels, 1.0f);
  EXPECT_FLOAT_EQ(progression.EnemyHealthMultiplierForFirstLevel, 1.0f);
  EXPECT_FLOAT_EQ(progression.EnemyHealthMultiplierIncrementPerLevel, 0.0f);
}

TEST_P(GameManagerTest, AProgressionFileNamesItsGameAndLevelsInOrder) {
  // The progression lists y before x while the files come in the other order, so a result in file
  // or id order would fail. The null entry has to keep its place: dropping it would make the count
  // 2 and shift the cumulative index of every level behind it.
  engine::ContentErrorList errors;
  auto db = engine::AssetDatabase::LoadFiles(
      {{"games/duel.json", R"({"format": 1, "id": "games/duel", "type": "GameDefinition", "Id": 4})"},
       {"levels/x.json", R"({"format": 1, "id": "levels/x", "type": "LevelParameters"})"},
       {"levels/y.json", R"({"format": 1, "id": "levels/y", "type": "LevelParameters"})"},
       {"levels/p.json", R"({"format": 1, "id": "levels/p", "type": "LevelProgressionDefinition",
          "GameDefinition": "@games/duel", "Levels": ["@levels/y", "@levels/x", null],
          "ReputationToPassFirstLevel": 40, "ReputationIncrementPerLevel": 3, "AccuracyMultiplierForFirstLevel": 0.9,
          "AccuracyMultiplierPerOtherLevels": 0.97, "EnemyHealthMultiplierForFirstLevel": 1.1,
          "EnemyHealthMultiplierIncrementPerLevel": 0.05})"}},
      errors);
  // Stops here on a load error, since the lookups below would only fail in a less telling way.
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  auto p = db->Get<LevelProgressionDefinition>("levels/p");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GameDefinition, db->Get<GameDefinition>("games/duel"));
  ASSERT_EQ(p->LevelCount(), 3);
  EXPECT_EQ(p->Levels[0], db->Get<LevelParameters>("levels/y"));
  EXPECT_EQ(p->Levels[1], db->Get<LevelParameters>("levels/x"));
  EXPECT_EQ(p->Levels[2], nullptr);
  EXPECT_EQ(p->ReputationToPassFirstLevel, 40);
  EXPECT_EQ(p->ReputationIncrementPerLevel, 3);
  EXPECT_FLOAT_EQ(p->AccuracyMultiplierForFirstLevel, 0.9f);
  EXPECT_FLOAT_EQ(p->AccuracyMultiplierPerOtherLevels, 0.97f);
  EXPECT_FLOAT_EQ(p->EnemyHealthMultiplierForFirstLevel, 1.1f);
  EXPECT_FLOAT_EQ(p->EnemyHealthMultiplierIncrementPerLevel, 0.05f);
}

// ---- cumulative index ----

struct IndexCase {
  // One entry per progression: the number of levels it holds.
  std::vector<int> levelCounts;
  int cumulativeIndex;
  // -1 means that no progression holds the index; levelIndex is then expected to be 0.
  int gameIndex;
  int levelIndex;
};

TEST_P(GameManagerTest, CumulativeIndexToProgressionAndLevel) {
  // The index is first reduced by the total level count, then each progression's count is taken
  // off until the rest fits. For {3, 4} and 12: 12 mod 7 = 5, and 5 - 3 = 2, so level 2 of
  // progression 1. For {3, 0, 4} and 3: nothing is left after the first, the empty one cannot hold
  // level 0, so it is progression 2.
  const std::vector<IndexCase> cases = {
      {{10, 20}, 12, 1, 2},   // the example: past the first ten, level 2 of the second
      {{10, 20}, 0, 0, 0},
      {{10, 20}, 9, 0, 9},
      {{10, 20}, 10, 1, 0},
      {{10, 20}, 29, 1, 19},
      {{3, 0, 4}, 3, 2, 0},   // a progression without levels is passed over
      {{3, 4}, 7, 0, 0},      // after the last level the progressions start again
      {{3, 4}, 12, 1, 2},
      {{10, 20}, -1, -1, 0},  // negative: no level
  };
  for (const auto& c : cases) {
    // Every case gets a world of its own, because a second manager next to the last one would
    // destroy itself. The world and its manager go away at the end of the loop body.
    engine::World world;
    world.MakeCurrent();
    world.BeginBatch();
    auto* manager = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    for (int n : c.levelCounts) manager->Games.push_back(MakeProgression(n));
    world.EndBatch();
    // A value no case expects, so the check fails if the function returns without writing its
    // output, including when it returns -1.
    int levelIndex = -99;
    EXPECT_EQ(manager->ComputeGameIndex(c.cumulativeIndex, levelIndex), c.gameIndex) << "index " << c.cumulativeIndex;
    EXPECT_EQ(levelIndex, c.levelIndex) << "index " << c.cumulativeIndex;
  }
}

// With a total of zero there is nothing to reduce the index by; the answer has to be "none", not a
// division by zero.
TEST_P(GameManagerTest, NoLevelAtAllHasNoProgression) {
  GameManager& manager = CreateManager({});
  int levelIndex = -99;
  EXPECT_EQ(manager.ComputeGameIndex(0, levelIndex), -1);
  EXPECT_EQ(levelIndex, 0);
}

TEST_P(GameManagerTest, AFreshPlayerPreparesTheFirstLevel) {
  GameManager& manager = CreateManager({MakeProgression(10), MakeProgression(20)});
  // Nothing is stored, and the highest completed index then reads as -1, so the first level to
  // play is index 0. The level number shown to the player counts from 1.
  manager.PrepareHighestUnfinishedLevel();
  EXPECT_EQ(manager.CurrentGameIndex(), 0);
  EXPECT_EQ(manager.CurrentLevelIndex(), 0);
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 0);
  EXPECT_EQ(manager.GetCurrentLevelNo(), 1);
}

TEST_P(GameManagerTest, TheNextLevelFollowsTheHighestCompletedOne) {
  // Completed 4 leads to index 5. The first progression takes 3 of it, which leaves level 2 of the
  // second. The number is the cumulative index plus one, not the position inside the progression.
  PlayerProgress::SetHighestCompletedLevelIndex(4);
  Reopen();
  GameManager& manager = CreateManager({MakeProgression(3), MakeProgression(4)});
  manager.PrepareNextLevel();
  EXPECT_EQ(manager.CurrentGameIndex(), 1);
  EXPECT_EQ(manager.CurrentLevelIndex(), 2);
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 5);
  EXPECT_EQ(manager.GetCurrentLevelNo(), 6);
}

TEST_P(GameManagerTest, AfterTheLastLevelTheFirstIsPlayedAndTheCountGoesOn) {
  auto first = MakeProgression(ProgressionValues{.levels = 3, .reputationFirst = 30, .reputationIncrement = 2});
  auto second = MakeProgression(ProgressionValues{.levels = 4, .reputationFirst = 50, .reputationIncrement = 5});
  // Next is index 7, and 7 mod 7 = 0 gives the first level again, while the cumulative index and
  // level number go on to 7 and 8. Reputation follows the position, so the completed round adds
  // nothing to the 30.
  PlayerProgress::SetHighestCompletedLevelIndex(6);  // the last of the seven levels
  GameManager& manager = CreateManager({first, second});
  manager.PrepareNextLevel();
  EXPECT_EQ(manager.CurrentGameIndex(), 0);
  EXPECT_EQ(manager.CurrentLevelIndex(), 0);
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 7);
  EXPECT_EQ(manager.GetCurrentLevelNo(), 8);
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 30);  // the difficulty of the level played

  PlayerProgress::SetHighestCompletedLevelIndex(12);
  manager.PrepareNextLevel();  // 13 = 7 + 6: the last level again
  EXPECT_EQ(manager.CurrentGameIndex(), 1);
  EXPECT_EQ(manager.CurrentLevelIndex(), 3);
  EXPECT_EQ(manager.GetCurrentLevelNo(), 14);
}

TEST_P(GameManagerTest, TheLargestStoredIndexDoesNotOverflow) {
  // The index after INT_MAX cannot be represented, so it stays at INT_MAX, and so does the level
  // number, which would otherwise be one more. The position still follows the normal mapping:
  // 2147483647 mod 7 = 1, so level 1 of the first progression.
  PlayerProgress::SetHighestCompletedLevelIndex(INT_MAX);
  GameManager& manager = CreateManager({MakeProgression(3), MakeProgression(4)});
  manager.PrepareNextLevel();
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), INT_MAX);
  int levelIndex = 0;
  EXPECT_EQ(manager.CurrentGameIndex(), manager.ComputeGameIndex(INT_MAX, levelIndex));
  EXPECT_EQ(manager.CurrentLevelIndex(), levelIndex);
  EXPECT_EQ(manager.GetCurrentLevelNo(), INT_MAX);
}

TEST_P(GameManagerTest, ANegativeStoredIndexPreparesTheFirstLevelWithAWarning) {
  // The next index would be -5, for which ComputeGameIndex has no level. Falling back to 0 keeps a
  // damaged stored value from leaving the player without a level.
  PlayerProgress::SetHighestCompletedLevelIndex(-6);
  GameManager& manager = CreateManager({MakeProgression(3)});
  // Started after the manager is created, so only lines logged by preparing are counted.
  engine::LogCapture log;
  manager.PrepareNextLevel();
  EXPECT_EQ(log.Count("Cannot prepare level index -5; preparing level index 0 instead"), 1);
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 0);
  EXPECT_EQ(manager.CurrentGameIndex(), 0);
  EXPECT_EQ(manager.CurrentLevelIndex(), 0);
}

TEST_P(GameManagerTest, PreparingWithoutAnyLevelLogsAnErrorAndChangesNothing) {
  // Games is not empty here, but its one progression has no levels; what counts is the total
  // number of levels.
  GameManager& manager = CreateManager({MakeProgression(0)});
  engine::LogCapture log;
  manager.PrepareHighestUnfinishedLevel();
  EXPECT_EQ(log.Count("GameManager has no levels to prepare (Games holds no level)"), 1);
  EXPECT_EQ(manager.CurrentGame(), nullptr);
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 0);
}

TEST_P(GameManagerTest, ALevelWithoutParametersLeavesNoGame) {
  auto progression = MakeProgression(2);
  // The slot remains part of the progression, so index 1 is still a valid position.
  progression->Levels[1] = nullptr;
  GameManager& manager = CreateManager({progression});
  manager.PrepareLevel(1);
  EXPECT_EQ(manager.CurrentLevelIndex(), 1);
  EXPECT_EQ(manager.CurrentGame(), nullptr);
  m_world.Step(1.0f / 60.0f);  // the per-frame calls have nothing to forward to
  // Without parameters there is no override to read, so the progression's formula applies: 30 + 2
  // * 1 = 32.
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 32);
}

// ---- difficulty ----

TEST_P(GameManagerTest, ReputationSumsEveryProgressionPlayedSoFar) {
  // An earlier progression counts as at its last level, index 9, and the current one at the level
  // reached: 13 - 10 = 3. That is 48 + 65 = 113.
  auto first = MakeProgression(ProgressionValues{.levels = 10, .reputationFirst = 30, .reputationIncrement = 2});
  auto second = MakeProgression(ProgressionValues{.levels = 10, .reputationFirst = 50, .reputationIncrement = 5});
  GameManager& manager = CreateManager({first, second});
  manager.PrepareLevel(13);  // level 3 of the second progression
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), (30 + 2 * 9) + (50 + 5 * 3));
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 113);
}

TEST_P(GameManagerTest, AnOverrideSetsTheReputationWhateverThePosition) {
  auto first = MakeProgression(ProgressionValues{.levels = 10, .reputationFirst = 30, .reputationIncrement = 2});
  auto second = MakeProgression(ProgressionValues{.levels = 10, .reputationFirst = 50, .reputationIncrement = 5});
  auto overridden = std::make_shared<LevelParameters>();
  // The override replaces the whole sum, earlier progressions included. One object is placed at
  // index 0 and at index 13, where the formula would give 30 and 113, and both must answer 75.
  overridden->OverrideReputationRequiredToComplete = 75;
  second->Levels[3] = overridden;
  first->Levels[0] = overridden;
  GameManager& manager = CreateManager({first, second});
  for (int index : {0, 13}) {
    manager.PrepareLevel(index);
    EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 75) << "index " << index;
  }
  // The override belongs to its own level only. Index 12 is level 2 of the second progression, 50
  // + 5 * 2 = 60, and the first still adds 30 + 2 * 9 = 48 although its level 0 is overridden.
  manager.PrepareLevel(12);
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 48 + 60);
}

TEST_P(GameManagerTest, DefaultProgressionValuesGiveThirtyPlusTwoPerLevelAndNoMultiplier) {
  GameManager& manager = CreateManager({MakeProgression(10)});
  // Expected reputation is 30, 32, 38 and 48. The levels are prepared one after another on the
  // same manager, so nothing may pile up from one to the next.
  for (int level : {0, 1, 4, 9}) {
    manager.PrepareLevel(level);
    EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), 30 + 2 * level);
    EXPECT_FLOAT_EQ(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetEnemyHealthMultiplierForCurrentLevel(), 1.0f);
  }
}

TEST_P(GameManagerTest, AccuracyIsMultipliedOncePerFurtherLevel) {
  GameManager& manager =
      CreateManager({MakeProgression(ProgressionValues{.levels = 10, .accuracyFirst = 1.0f, .accuracyPerLevel = 0.95f})});
  // Level index 4 means four steps beyond the first level, so the factor is applied four times,
  // not five: 0.95^4 is about 0.8145.
  manager.PrepareLevel(4);
  EXPECT_NEAR(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), std::pow(0.95f, 4.0f), 1e-6);
  EXPECT_NEAR(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), 0.8145f, 1e-4);
}

TEST_P(GameManagerTest, AccuracyOfEarlierProgressionsCountsTheirLastLevel) {
  auto first = MakeProgression(ProgressionValues{.levels = 3, .accuracyFirst = 1.0f, .accuracyPerLevel = 0.9f});
  auto second = MakeProgression(ProgressionValues{.levels = 3, .accuracyFirst = 0.8f, .accuracyPerLevel = 0.5f});
  GameManager& manager = CreateManager({first, second});
  // The first progression counts at its last level, two steps on: 0.9^2 = 0.81. The second adds
  // its own start and one step: 0.8 * 0.5 = 0.4. The product is 0.324.
  manager.PrepareLevel(4);  // level 1 of the second
  EXPECT_NEAR(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), 0.9f * 0.9f * 0.8f * 0.5f, 1e-6);
}

TEST_P(GameManagerTest, AccuracyRaisesOnlyThePerLevelFactorToThePower) {
  GameManager& manager =
      CreateManager({MakeProgression(ProgressionValues{.levels = 5, .accuracyFirst = 0.8f, .accuracyPerLevel = 0.5f})});
  // Gives 0.8 * 0.25 = 0.2. Raising the product of both factors would give 0.16.
  manager.PrepareLevel(2);
  EXPECT_NEAR(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), 0.8f * 0.5f * 0.5f, 1e-6);  // not (0.8 x 0.5)^2
}

TEST_P(GameManagerTest, AnEarlierProgressionWithoutLevelsAddsNoDifficulty) {
  auto first = MakeProgression(ProgressionValues{.levels = 3, .reputationFirst = 30, .reputationIncrement = 2,
                                                   .accuracyPerLevel = 0.9f, .healthIncrement = 0.1f});
  // Its values are far from neutral, so any contribution shows. An empty progression has no last
  // level; with a last index of -1 the formulas would add 40 - 10 = 30 reputation and multiply
  // accuracy by 0.8 / 0.5 = 1.6.
  auto empty = MakeProgression(ProgressionValues{.levels = 0, .reputationFirst = 40, .reputationIncrement = 10,
                                                   .accuracyFirst = 0.8f, .accuracyPerLevel = 0.5f,
                                                   .healthFirst = 3.0f, .healthIncrement = 1.0f});
  auto last = MakeProgression(ProgressionValues{.levels = 4, .reputationFirst = 50, .reputationIncrement = 5});
  GameManager& manager = CreateManager({first, empty, last});
  manager.PrepareLevel(4);  // level 1 of the last progression
  ASSERT_EQ(manager.CurrentGameIndex(), 2);
  ASSERT_EQ(manager.CurrentLevelIndex(), 1);
  // 34 from the first progression and 55 from the last make 89. The last keeps neutral
  // multipliers, so accuracy stays at the first one's 0.81 and enemy health at its 1.2.
  EXPECT_EQ(manager.GetReputationToPassCurrentLevel(), (30 + 2 * 2) + (50 + 5 * 1));
  EXPECT_NEAR(manager.GetPlayerAccuracyMultiplierForCurrentLevel(), 0.9f * 0.9f, 1e-6);
  EXPECT_NEAR(manager.GetEnemyHealthMultiplierForCurrentLevel(), (1.0f + 0.1f * 2) * 1.0f + 0.0f, 1e-6);
}

TEST_P(GameManagerTest, EnemyHealthAddsTheIncrementAfterMultiplying) {
  GameManager& single =
      CreateManager({MakeProgression(ProgressionValues{.levels = 10, .healthFirst = 1.0f, .healthIncrement = 0.1f})});
  // 1 * 1 + 0.1 * 5 = 1.5: the increment grows by addition per level, unlike accuracy, which is
  // multiplied.
  single.PrepareLevel(5);
  EXPECT_NEAR(single.GetEnemyHealthMultiplierForCurrentLevel(), 1.5f, 1e-6);
}

TEST_P(GameManagerTest, EnemyHealthCarriesAcrossProgressions) {
  // The second start value is not 1, so the order of the steps matters. The running 1.2 is
  // multiplied by 2 and then 1.0 is added, giving 3.4; adding the increment before multiplying
  // would give 1.2 * 3 = 3.6.
  auto first = MakeProgression(ProgressionValues{.levels = 3, .healthFirst = 1.0f, .healthIncrement = 0.1f});
  auto second = MakeProgression(ProgressionValues{.levels = 4, .healthFirst = 2.0f, .healthIncrement = 0.5f});
  GameManager& manager = CreateManager({first, second});
  manager.PrepareLevel(5);  // level 2 of the second: (1 x 1 + 0.1 x 2) x 2 + 0.5 x 2
  EXPECT_NEAR(manager.GetEnemyHealthMultiplierForCurrentLevel(), 3.4f, 1e-5);
}

// ---- weapons ----

TEST_P(GameManagerTest, TheCurrentWeaponIsTheRewardWeaponWithTheStoredId) {
  auto a = MakeWeapon("A"), b = MakeWeapon("B");
  GameManager& manager = CreateManager({MakeProgression(1)}, {a, b});
  // Creation has already stored the default weapon's id for this new player. Replacing it
  // afterwards shows that the manager looks the id up when asked and does not keep the one it saw
  // at creation.
  PlayerProgress::SetCurrentWeaponId("B");
  Reopen();
  EXPECT_EQ(manager.GetCurrentWeaponDefinition(), b);
}

TEST_P(GameManagerTest, AnUnknownStoredWeaponIdGivesTheDefaultWeapon) {
  auto fallback = MakeWeapon("weapons/default");
  GameManager& manager = CreateManager({MakeProgression(1)}, {MakeWeapon("A"), MakeWeapon("B")}, fallback);
  // None of these ids belongs to a reward weapon, not even the default's own, so all of them end
  // at the fallback.
  for (const char* id : {"weapons/default", "weapons/lost", ""}) {
    PlayerProgress::SetCurrentWeaponId(id);
    EXPECT_EQ(manager.GetCurrentWeaponDefinition(), fallback) << "stored id '" << id << "'";
  }
}

// A weapon counts as taken when it is in either set. The name only labels a failure.
struct RewardCase {
  const char* name;
  std::set<std::string> offered;
  std::set<std::string> claimed;
  std::string expected;
};

TEST_P(GameManagerTest, TheNextRewardContinuesAfterTheMostRecentlyTakenWeapon) {
  // The results fit one rule: start behind the last taken weapon in list order, wrap at the end,
  // and pass over claimed ones. "Most recent" therefore means position, not time. With E offered
  // and A claimed, the search leaves E, wraps, skips A and stops at B. An offered weapon may come
  // again, as C does when all were offered; when all are claimed, the first is given.
  const std::vector<RewardCase> cases = {
      {"nothing taken", {}, {}, "A"},
      {"B and D offered", {"B", "D"}, {}, "E"},
      {"B offered, D claimed", {"B"}, {"D"}, "E"},
      {"E and A taken wraps to B", {"E"}, {"A"}, "B"},
      {"only C offered", {"C"}, {}, "D"},
      {"all offered, A and B claimed", {"A", "B", "C", "D", "E"}, {"A", "B"}, "C"},
      {"all claimed gives the first", {}, {"A", "B", "C", "D", "E"}, "A"},
  };
  for (const auto& c : cases) {
    // Offers and claims live in the store, which outlasts the world of each case; without clearing
    // it, earlier cases would leak into later ones.
    engine::Prefs::Current().DeleteAll();
    for (const auto& id : c.offered) PlayerProgress::SetRewardAsOffered(id);
    for (const auto& id : c.claimed) PlayerProgress::SetRewardAsClaimed(id);
    engine::World world;
    world.MakeCurrent();
    world.BeginBatch();
    auto* manager = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    for (const char* id : {"A", "B", "C", "D", "E"}) manager->RewardWeapons.push_back(MakeWeapon(id));
    world.EndBatch();
    auto reward = manager->GetCurrentReward();
    // Ends the test here, since the next line reads through the pointer.
    ASSERT_TRUE(reward) << c.name;
    EXPECT_EQ(reward->Id, c.expected) << c.name;
  }
}

TEST_P(GameManagerTest, AWeaponIsLeftToWinUntilEveryOneIsClaimed) {
  GameManager& manager = CreateManager({MakeProgression(1)}, {MakeWeapon("A"), MakeWeapon("B")});
  EXPECT_TRUE(manager.IsThereWeaponToReward());
  // The manager already exists, so each answer has to come from the progress stored at the time of
  // the call.
  PlayerProgress::SetRewardAsOffered("A");
  PlayerProgress::SetRewardAsOffered("B");
  EXPECT_TRUE(manager.IsThereWeaponToReward());  // offered but unclaimed still counts
  PlayerProgress::SetRewardAsClaimed("A");
  EXPECT_TRUE(manager.IsThereWeaponToReward());
  PlayerProgress::SetRewardAsClaimed("B");
  Reopen();
  EXPECT_FALSE(manager.IsThereWeaponToReward());
}

TEST_P(GameManagerTest, NoRewardWeaponsMeansNothingToWinAndNoReward) {
  GameManager& manager = CreateManager({MakeProgression(1)});
  engine::LogCapture log;
  EXPECT_FALSE(manager.IsThereWeaponToReward());
  EXPECT_EQ(manager.GetCurrentReward(), nullptr);
  // One line for both calls together.
  EXPECT_EQ(log.Count("GameManager has no reward weapons to offer"), 1);
}

// ---- games of the levels ----

// Three levels: two with a game template (the game on a child, the game on the root), one whose template
// carries no game.
class GameManagerGameTest : public GameManagerTest {
 protected:
  // The derived constructor runs after the base one, so the world and services are ready. Game A
  // carries a play time and progress for the report checks; B leaves both at 0. Levels a, b and
  // bare become indices 0, 1 and 2.
  GameManagerGameTest() {
    game_manager_test::g_calls.clear();
    engine::ContentErrorList errors;
    m_content = engine::AssetDatabase::LoadFiles(
        {{"templates/game_a.json", R"({"format": 1, "id": "templates/game_a", "type": "Template",
            "root": {"name": "GameA", "children": [{"name": "Logic", "components": [
              {"type": "GameManagerTestFakeGame", "Name": "A", "PlayTime": 33.5, "Progress": 0.876}]}]}})"},
         {"templates/game_b.json", R"({"format": 1, "id": "templates/game_b", "type": "Template",
            "root": {"name": "GameB", "components": [{"type": "GameManagerTestFakeGame", "Name": "B"}]}})"},
         {"templates/scenery.json", R"({"format": 1, "id": "templates/scenery", "type": "Template",
            "root": {"name": "Scenery"}})"},
         {"levels/a.json", R"({"format": 1, "id": "levels/a", "type": "LevelParameters", "Template": "@templates/game_a"})"},
         {"levels/b.json", R"({"format": 1, "id": "levels/b", "type": "LevelParameters", "Template": "@templates/game_b"})"},
         {"levels/bare.json", R"({"format": 1, "id": "levels/bare", "type": "LevelParameters",
            "Template": "@templates/scenery"})"},
         {"levels/p.json", R"({"format": 1, "id": "levels/p", "type": "LevelProgressionDefinition",
            "Levels": ["@levels/a", "@levels/b", "@levels/bare"]})"}},
        errors);
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(errors.empty()) << errors.ToString();
  }

  // CreateManager takes pointers to non-const progressions, hence the cast. The progression file
  // names no game definition, so creation has to accept that too.
  GameManager& CreateManagerWithGames() {
    auto progression = m_content->Get<LevelProgressionDefinition>("levels/p");
    EXPECT_TRUE(progression);
    return CreateManager({std::const_pointer_cast<LevelProgressionDefinition>(progression)});
  }

  // Null when the level has no game, so tests assert on it before reading a field. The pointer is
  // good only while that level is prepared; fetch it again after preparing another.
  game_manager_test::FakeGame* Game(GameManager& manager) {
    return dynamic_cast<game_manager_test::FakeGame*>(manager.CurrentGame());
  }

  std::vector<std::string>& Calls() { return game_manager_test::g_calls; }

  // Listens to a no-payload event; the body runs at dispatch.
  void OnEvent(const Corvane::Core::EventType<>& event, std::function<void()> body) {
    // The delegate keeps the address of the stored body, not a copy. A std::list never moves its
    // elements, so that address stays valid when more listeners are added; a growing vector would
    // leave it dangling.
    m_listeners.push_back(std::move(body));
    auto* fn = &m_listeners.back();
    Corvane::Core::EventManager::Instance()->StartListening(
        event, engine::Delegate<void()>::Make(fn, "test", [fn] { (*fn)(); }));
  }

  // Kept for the whole test, so that a test can fetch a level again and compare it with the object
  // the game was given.
  std::shared_ptr<engine::AssetDatabase> m_content;
  std::list<std::function<void()>> m_listeners;
};

TEST_P(GameManagerGameTest, PreparingInstantiatesTheLevelsTemplateAndInitialisesItsGame) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(0);
  auto* game = Game(manager);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->gameObject().name(), "Logic");  // found below the template's root
  EXPECT_EQ(game->Parameters, m_content->Get<LevelParameters>("levels/a"));
  EXPECT_EQ(game->Host, static_cast<Corvane::Controlling::Core::IGameHost*>(&manager));  // the game's host is its manager
  // Initialize alone: no update reaches the game before the world steps.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Initialize"}));
}

TEST_P(GameManagerGameTest, PreparingAnotherLevelDestroysThePreviousGameFirst) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(0);
  manager.PrepareLevel(1);
  // The old game is told to go before the new one starts, so two games are never running side by
  // side.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Initialize", "A.Destroy", "B.Initialize"}));
  // The destroyed tree is looked for only after a frame. Finding no "GameA" shows that the root
  // went, not just the child with the component.
  m_world.Step(1.0f / 60.0f);
  EXPECT_EQ(m_world.Find("GameA"), nullptr);
  ASSERT_NE(Game(manager), nullptr);
  EXPECT_EQ(Game(manager)->Name, "B");
}

TEST_P(GameManagerGameTest, EveryFrameTheGameIsUpdatedThenLateUpdated) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(1);
  // Drops B.Initialize, so that only the calls from the two frames remain.
  Calls().clear();
  m_world.Step(1.0f / 60.0f);
  m_world.Step(1.0f / 60.0f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.OnGameUpdate", "B.OnGameLateUpdate", "B.OnGameUpdate",
                                                 "B.OnGameLateUpdate"}));
}

TEST_P(GameManagerGameTest, AGameWhoseObjectIsGoneCountsAsNone) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(1);
  // The object vanishes without the manager's doing, so the manager must notice that its game is
  // gone. Neither the frame nor the next PrepareLevel may call into it: no update and no
  // "B.Destroy" appears below.
  m_world.DestroyImmediate(m_world.Find("GameB"));
  Calls().clear();
  EXPECT_EQ(manager.CurrentGame(), nullptr);
  m_world.Step(1.0f / 60.0f);
  manager.PrepareLevel(0);  // nothing left to destroy
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Initialize"}));
}

TEST_P(GameManagerGameTest, ATemplateWithoutAGameLeavesNoGameAndNoObject) {
  GameManager& manager = CreateManagerWithGames();
  engine::LogCapture log;
  manager.PrepareLevel(2);
  EXPECT_EQ(manager.CurrentGame(), nullptr);
  EXPECT_EQ(log.Count("Template 'templates/scenery' of level 'levels/bare' carries no game component; the level has "
                      "no game"),
            1);
  // The template had been instantiated before the missing game was noticed, so its object has to
  // be removed again.
  m_world.Step(1.0f / 60.0f);
  EXPECT_EQ(m_world.Find("Scenery"), nullptr);
}

TEST_P(GameManagerGameTest, CompletingStoresThenReportsThenDispatches) {
  // Completing index 0 replaces the 9 with 0: the store takes the level just completed, not the
  // larger of the two.
  PlayerProgress::SetHighestCompletedLevelIndex(9);  // higher than the level completed below
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(0);
  std::vector<std::string> order;
  // Runs inside the service call, so the stored value it reads is the one at the moment of
  // reporting. The listener below does the same at dispatch, and together they pin the order
  // store, report, dispatch.
  m_services->OnCall = [&](const std::string& call) {
    // rfind with position 0 tests for a prefix, so the flush and other calls are ignored.
    if (call.rfind("report: level_finish", 0) == 0)
      order.push_back("reported, stored " + std::to_string(PlayerProgress::GetHighestCompletedLevelIndex()));
  };
  OnEvent(Corvane::Core::ProgressionEvents::LevelCompleted, [&] {
    order.push_back("dispatched, stored " + std::to_string(PlayerProgress::GetHighestCompletedLevelIndex()));
  });
  manager.CompleteCurrentLevel();
  EXPECT_EQ(order, (std::vector<std::string>{"reported, stored 0", "dispatched, stored 0"}));
  // 33.5 s at 0.876: level 1, rounded to 34 s (halves to even), 87 percent.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "level_finish {level=1,result=\"win\",time=34,progress=87}", "flush"}));
  // The completed level must still read as 0 from the reopened store.
  Reopen();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 0);
}

TEST_P(GameManagerGameTest, CompletingTakesACheckpointOfTheStoredLevelBeforeDispatching) {
  // The recorder wraps the current store and runs the function at each checkpoint, so the text
  // shows what was stored at that moment. "stored 1" means the level was written before the
  // checkpoint was taken.
  auto recorder = std::make_shared<corvane_test::CheckpointRecorder>(engine::Prefs::CurrentShared(), [] {
    return "stored " + std::to_string(PlayerProgress::GetHighestCompletedLevelIndex());
  });
  // Put in place before the manager is created, so everything it stores passes through the
  // recorder.
  engine::ScopedPrefs scope(recorder);
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(1);
  std::vector<std::string> dispatched;
  // Reads the number of checkpoints during dispatch; "after 0" would mean that listeners heard of
  // the level before it was checkpointed.
  OnEvent(Corvane::Core::ProgressionEvents::LevelCompleted,
          [&] { dispatched.push_back("after " + std::to_string(recorder->Checkpoints.size()) + " checkpoint"); });
  manager.CompleteCurrentLevel();
  EXPECT_EQ(recorder->Checkpoints, std::vector<std::string>{"stored 1"});
  EXPECT_EQ(dispatched, std::vector<std::string>{"after 1 checkpoint"});
  manager.FailCurrentLevel();
  manager.PrepareNextLevel();
  EXPECT_EQ(recorder->Checkpoints.size(), 1u) << "failing or preparing a level is no checkpoint";
}

TEST_P(GameManagerGameTest, FailingReportsThenDispatchesAndStoresNothing) {
  PlayerProgress::SetHighestCompletedLevelIndex(0);
  GameManager& manager = CreateManagerWithGames();
  // Stored 0 leads to index 1, which is game B and level number 2. B sets no play time or
  // progress, hence the zeros in the report.
  manager.PrepareNextLevel();
  std::vector<std::string> order;
  m_services->OnCall = [&](const std::string& call) {
    if (call.rfind("report: level_finish", 0) == 0) order.push_back(call);
  };
  OnEvent(Corvane::Core::ProgressionEvents::LevelFailed, [&] { order.push_back("dispatched"); });
  // Should stay silent; an entry from it would break the comparison below.
  OnEvent(Corvane::Core::ProgressionEvents::LevelCompleted, [&] { order.push_back("completed?"); });
  manager.FailCurrentLevel();
  EXPECT_EQ(order, (std::vector<std::string>{
                       "report: level_finish {level=2,result=\"lose\",time=0,progress=0}", "dispatched"}));
  Reopen();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 0);
}

// A service client that throws must not cost the player the level: it is stored, the bus still hears of it,
// and the failure is an error line.
TEST_P(GameManagerGameTest, AThrowingServiceNeitherLosesTheLevelNorStopsTheEvent) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(1);
  // Set after preparing, so only the calls made while completing the level fail.
  m_services->Throwing = {"social", "analytics", "report"};
  int completed = 0;
  OnEvent(Corvane::Core::ProgressionEvents::LevelCompleted, [&] { ++completed; });
  engine::LogCapture log;
  manager.CompleteCurrentLevel();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 1);
  EXPECT_EQ(completed, 1);
  // At least one, since how many report calls are attempted is left open.
  EXPECT_GE(log.Count("report client is down"), 1);
  Reopen();
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 1);
}

TEST_P(GameManagerGameTest, WithoutAnalyticsOrBusTheLevelIsStillStored) {
  GameManager& manager = CreateManagerWithGames();
  manager.PrepareLevel(1);
  // Both are destroyed at once and not at the next frame, so the manager already finds neither of
  // them in the call below.
  m_world.DestroyImmediate(&m_analytics->gameObject());
  m_world.DestroyImmediate(&Corvane::Core::EventManager::Instance()->gameObject());
  engine::LogCapture log;
  manager.CompleteCurrentLevel();
  manager.FailCurrentLevel();
  // The game is still there, so both calls run through. Failing after completing must not take the
  // stored level back.
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 1);
  EXPECT_EQ(log.Count("No AnalyticsManager; the level completion is not reported"), 1);
  EXPECT_EQ(log.Count("No AnalyticsManager; the level failure is not reported"), 1);
  EXPECT_EQ(log.Count("No EventManager to dispatch LevelCompletedEvent"), 1);
  EXPECT_EQ(log.Count("No EventManager to dispatch LevelFailedEvent"), 1);
}

TEST_P(GameManagerGameTest, CompletingOrFailingWithoutAGameThrowsAndChangesNothing) {
  GameManager& manager = CreateManagerWithGames();
  // The template of level 2 has no game, so there is no play time or progress to report. The calls
  // have to throw before anything is stored or sent; -1 is what an untouched store reads.
  manager.PrepareLevel(2);
  EXPECT_THROW(manager.CompleteCurrentLevel(), engine::InvalidOperationException);
  EXPECT_THROW(manager.FailCurrentLevel(), engine::InvalidOperationException);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1);
}

TEST_P(GameManagerGameTest, CompletingTheLastLevelStartsTheProgressionsAgainAndKeepsCounting) {
  PlayerProgress::SetHighestCompletedLevelIndex(1);
  GameManager& manager = CreateManagerWithGames();
  // This level cannot be completed because it has no game, so the test stores index 2 itself to
  // move on.
  manager.PrepareNextLevel();  // 2: the last level, which has no game
  PlayerProgress::SetHighestCompletedLevelIndex(2);
  manager.PrepareNextLevel();  // 3: level 0 again
  ASSERT_NE(Game(manager), nullptr);
  EXPECT_EQ(Game(manager)->Name, "A");
  // Stores the cumulative index 3, not the position 0. Storing 0 would send the player back to
  // index 1; with 3 the next is 4, and 4 mod 3 = 1 gives game B as level number 5.
  manager.CompleteCurrentLevel();
  ASSERT_FALSE(Reports().empty());
  // The first 22 characters end just after the level number, so the check does not depend on
  // result, time or progress.
  EXPECT_EQ(Reports().front().substr(0, 22), "level_finish {level=4,");
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 3);
  manager.PrepareNextLevel();
  EXPECT_EQ(manager.GetCumulativeLevelIndex(), 4);
  EXPECT_EQ(manager.GetCurrentLevelNo(), 5);
  ASSERT_NE(Game(manager), nullptr);
  EXPECT_EQ(Game(manager)->Name, "B");
}

// ---- the template the game starts with ----

TEST_P(GameManagerTest, TheShippedTemplateStartsAFreshPlayerAtLevelOneWithTheDefaultWeapon) {
  // Checked first, so that broken content is named here and not as a puzzling failure further
  // down.
  ASSERT_EQ(corvane_test::ManagerContentErrors(), "");
  // Made current before the load, so that Resources finds the template in this content.
  corvane_test::ShippedContent().MakeCurrent();
  engine::GameObject* object = engine::Resources::Load("GameManager").Instantiate(m_world);
  ASSERT_NE(object, nullptr);
  GameManager* manager = GameManager::Instance();
  ASSERT_EQ(manager, object->GetComponent<GameManager>());
  ASSERT_TRUE(manager->DefaultPlayerWeapon);
  EXPECT_EQ(PlayerProgress::GetCurrentWeaponId(), manager->DefaultPlayerWeapon->Id);
  EXPECT_EQ(manager->GetCurrentWeaponDefinition(), manager->DefaultPlayerWeapon);
  ASSERT_FALSE(manager->Games.empty());
  EXPECT_GT(manager->TotalLevelCount(), 0);
  // Every progression needs a game definition and every level must exist. A gap would prepare as a
  // level without a game, which can be neither completed nor failed.
  for (const auto& progression : manager->Games) {
    ASSERT_TRUE(progression);
    ASSERT_TRUE(progression->GameDefinition);
    for (const auto& level : progression->Levels) {
      ASSERT_TRUE(level);
      EXPECT_EQ(level->GameId, progression->GameDefinition->Id);
    }
  }
  manager->PrepareHighestUnfinishedLevel();
  EXPECT_EQ(manager->GetCurrentLevelNo(), 1);
  // The first level may ask for less than its progression's start, to be won by a first-time player.
  const auto& first = manager->Games[0]->Levels[0];
  // An override applies only when greater than zero; otherwise the first level asks for the start
  // value of its progression.
  EXPECT_EQ(manager->GetReputationToPassCurrentLevel(), first->OverrideReputationRequiredToComplete > 0
                                                              ? first->OverrideReputationRequiredToComplete
                                                              : manager->Games[0]->ReputationToPassFirstLevel);
  EXPECT_TRUE(manager->IsThereWeaponToReward());
  ASSERT_TRUE(manager->GetCurrentReward());
  // Nothing has been offered or claimed, so the search starts at the head of the list.
  EXPECT_EQ(manager->GetCurrentReward(), manager->RewardWeapons[0]);
}

// TEST_P bodies run only for suites that are instantiated. The derived fixture is a suite of its
// own and does not repeat the base's tests, so both need a line here.
CORVANE_INSTANTIATE_STORE_SUITE(GameManagerTest);
CORVANE_INSTANTIATE_STORE_SUITE(GameManagerGameTest);

}  // namespace
