/*
 * Turns one running level index into a progression and a level within it, builds that level's game
 * and passes each frame on to it. OnManagerAwake publishes the manager and fills in the data;
 * PrepareLevel then sets the current indices and the game, from which the multipliers, the
 * required reputation and the end of the level are worked out. Completing a level stores its
 * running index, which the next preparation continues from. The reward methods stand apart and use
 * only the weapon list and the saved flags.
 */
#include "game/progression/game_manager.h"

#include <cmath>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/duel/level_parameters.h"
#include "game/progress/player_progress.h"
#include "game/progression/level_progression_definition.h"
#include "game/progression/progression_events.h"
#include "game/services/analytics_manager.h"
#include "game/shell/application.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_game.h"

namespace Corvane::Core {

using Controlling::Core::IGame;
using Dueling::PlayerProgress;

void GameManager::OnManagerAwake() {
  // The scenes' screens read the progression through their scene, which the application hands it to.
  Controlling::Application::Instance().SetProgression(this);
  // Read through a handle: a manager whose world is torn down leaves enemies at the plain multiplier, as if none.
  Dueling::EnemyCharacterController::SetLevelHealthMultiplierSource([self = engine::Ref<GameManager>(this)] {
    return self ? self->GetEnemyHealthMultiplierForCurrentLevel() : 1.0f;
  });
  // The marker means that no weapon id has been stored yet; writing the default's id gives later
  // reads a real weapon.
  if (PlayerProgress::GetCurrentWeaponId() == PlayerProgress::DEFAULT_PLAYER_WEAPON_ID_KEY) {
    if (DefaultPlayerWeapon) PlayerProgress::SetCurrentWeaponId(DefaultPlayerWeapon->Id);
    else engine::Log::Error("GameManager has no DefaultPlayerWeapon; the current weapon id stays unset");
  }
  // Copies each game definition's id into the levels below it. A level object held by two
  // progressions ends up with the id of the later one.
  for (const auto& progression : Games) {
    if (!progression) continue;
    if (!progression->GameDefinition) {
      engine::Log::Warning("Level progression '" + progression->id() +
                           "' has no GameDefinition; its levels keep their GameId");
      continue;
    }
    for (const auto& level : progression->Levels)
      if (level) level->GameId = progression->GameDefinition->Id;
  }
}

ApplicationScene* GameManager::CurrentScene() const { return Controlling::Application::Instance().CurrentScene(); }

// The handle holds a component, so the game interface is reached by a cast across the class
// hierarchy; an empty handle gives null.
IGame* GameManager::CurrentGame() const { return dynamic_cast<IGame*>(m_currentGame.Get()); }

// A bad index or a missing progression counts as 0 levels, so the loops over Games need no checks
// of their own.
int GameManager::LevelCount(int gameIndex) const {
  if (gameIndex < 0 || gameIndex >= static_cast<int>(Games.size()) || !Games[gameIndex]) return 0;
  return Games[gameIndex]->LevelCount();
}

int GameManager::TotalLevelCount() const {
  long long total = 0;
  for (int i = 0; i < static_cast<int>(Games.size()); ++i) total += LevelCount(i);
  return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

int GameManager::GetCurrentLevelNo() const { return NextLevelIndexAfter(GetCumulativeLevelIndex()); }

// Starts over after the last level. With progressions of 3, 0 and 5 levels, index 12 becomes 12 %
// 8 = 4, lies past the first three, skips the empty progression and gives progression 2, level 1.
// Without levels or with a negative index it returns -1 and sets levelIndex to 0.
int GameManager::ComputeGameIndex(int cumulativeLevelIndex, int& levelIndex) const {
  levelIndex = 0;
  int total = TotalLevelCount();
  if (total == 0 || cumulativeLevelIndex < 0) return -1;
  int index = cumulativeLevelIndex % total;
  int levelsPassed = 0;
  for (int i = 0; i < static_cast<int>(Games.size()); ++i) {
    int count = LevelCount(i);
    if (index < levelsPassed + count) {
      levelIndex = index - levelsPassed;
      return i;
    }
    levelsPassed += count;
  }
  return -1;  // not reached: index < total
}

// Leaves a valid pair as it is and moves one past the end to the next level 0 that exists. With 3,
// 0 and 5 levels, (0, 3) goes to (1, 0), which is empty, and ends at (2, 0).
void GameManager::AssertLevelIndex(int gameIndex, int levelIndex, int& assertedGameIndex,
                                   int& assertedLevelIndex) const {
  const int games = static_cast<int>(Games.size());
  assertedGameIndex = gameIndex;
  assertedLevelIndex = levelIndex;
  if (gameIndex < 0 || gameIndex >= games) {
    assertedGameIndex = 0;
    assertedLevelIndex = 0;
  }
  // Progressions without levels are passed over (their level 0 does not exist), at most one full turn.
  for (int step = 0; step < games && assertedLevelIndex >= LevelCount(assertedGameIndex); ++step) {
    assertedGameIndex = (assertedGameIndex + 1) % games;
    assertedLevelIndex = 0;
  }
}

void GameManager::PrepareHighestUnfinishedLevel() {
  PrepareLevel(NextLevelIndexAfter(PlayerProgress::GetHighestCompletedLevelIndex()));
}

// Follows the stored index, not the level being played, so unless CompleteCurrentLevel has stored
// progress first, the same level comes up again.
void GameManager::PrepareNextLevel() {
  PrepareLevel(NextLevelIndexAfter(PlayerProgress::GetHighestCompletedLevelIndex()));
}

void GameManager::PrepareLevel(int cumulativeLevelIndex) {
  // Returns before touching the current game, so a running one stays. Past this check and the
  // next, ComputeGameIndex finds a level and cannot return -1.
  if (TotalLevelCount() == 0) {
    engine::Log::Error("GameManager has no levels to prepare (Games holds no level)");
    return;
  }
  // A negative index names no level (a damaged store can hold a highest completed index below -1); the first
  // level is the sound place to resume.
  if (cumulativeLevelIndex < 0) {
    engine::Log::Warning("Cannot prepare level index " + std::to_string(cumulativeLevelIndex) +
                         "; preparing level index 0 instead");
    cumulativeLevelIndex = 0;
  }
  int levelIndex = 0;
  int gameIndex = ComputeGameIndex(cumulativeLevelIndex, levelIndex);
  // The same variables are input and output; this works because the inputs are passed by value.
  AssertLevelIndex(gameIndex, levelIndex, gameIndex, levelIndex);

  // The handle is cleared as well, so an early return below leaves no current game instead of the
  // old one.
  if (IGame* previous = CurrentGame()) previous->Destroy();
  m_currentGame.Reset();

  // Set before the game is built, because Initialize receives this manager and may ask it for the
  // level's values. The indices stay set even if the level ends up without a game.
  m_currentLevelIndex = levelIndex;
  m_currentGameIndex = gameIndex;
  // Kept without wrapping: index 12 of 8 levels stays 12, so progress goes on counting through
  // later rounds.
  m_cumulativeLevelIndex = cumulativeLevelIndex;

  const auto& levelParameters = Games[gameIndex]->Levels[levelIndex];
  if (!levelParameters) return;
  if (!levelParameters->Template) {
    engine::Log::Error("Level '" + levelParameters->id() + "' has no Template; the level has no game");
    return;
  }
  engine::GameObject* instance = levelParameters->Template.Instantiate(world());
  if (!instance) {
    engine::Log::Error("Template '" + levelParameters->Template.id() + "' of level '" + levelParameters->id() +
                       "' could not be instantiated");
    return;
  }
  IGame* game = instance->GetComponentInChildren<IGame>();
  // A null game gives a null component too, so the one check below covers both a missing game and
  // one that is not an engine component.
  auto* component = dynamic_cast<engine::Component*>(game);
  // A level object without a game would be left in the scene with nothing to drive or destroy it.
  if (!component) {
    engine::Log::Error("Template '" + levelParameters->Template.id() + "' of level '" + levelParameters->id() +
                       "' carries no game component; the level has no game");
    world().Destroy(instance);
    return;
  }
  // Stored before Initialize, so calls from there back into the manager find this game as the
  // current one.
  m_currentGame = component;
  game->Initialize(levelParameters, *this);
}

// The LevelCount check also covers a bad progression index. The list entry itself may be null, so
// callers must test the result in either case.
const Dueling::LevelParameters* GameManager::CurrentLevelParameters() const {
  if (m_currentLevelIndex < 0 || m_currentLevelIndex >= LevelCount(m_currentGameIndex)) return nullptr;
  return Games[m_currentGameIndex]->Levels[m_currentLevelIndex].get();
}

// Both ways of ending a level start here, so without a game they throw before anything is stored,
// reported or dispatched.
IGame& GameManager::RequireCurrentGame(const char* operation) const {
  IGame* game = CurrentGame();
  if (!game) throw engine::InvalidOperationException(std::string("GameManager.") + operation +
                                                     " needs a current game; no level game is prepared");
  return *game;
}

void GameManager::DispatchLevelEvent(const EventType<>& event) const {
  if (EventManager* events = EventManager::Instance()) events->DispatchEvent(event);
  else engine::Log::Error(std::string("No EventManager to dispatch ") + event.Name);
}

// A report that fails is logged and changes nothing else: the level's end goes on without it.
void GameManager::ReportLevelEnd(IGame& game, bool completed) const {
  auto* analytics = Integration::AnalyticsManager::Instance();
  if (!analytics) {
    engine::Log::Warning(completed ? "No AnalyticsManager; the level completion is not reported"
                                   : "No AnalyticsManager; the level failure is not reported");
    return;
  }
  engine::GuardedCall(completed ? "reporting the level completion" : "reporting the level failure", [&] {
    if (completed) analytics->SendLevelCompleteEvent(GetCurrentLevelNo(), game.GetPlayTime(), game.GetProgress());
    else analytics->SendLevelFailEvent(GetCurrentLevelNo(), game.GetPlayTime(), game.GetProgress());
  });
}

// Stored before it is reported, so nothing a service does can lose the player's progress.
void GameManager::CompleteCurrentLevel() {
  IGame& game = RequireCurrentGame("CompleteCurrentLevel");
  // Stores the running index, not the level within its progression, since preparation starts from
  // the running one.
  PlayerProgress::SetHighestCompletedLevelIndex(GetCumulativeLevelIndex());
  // The level and the chest progress added just before are what a crash or power cut must not take.
  engine::Prefs::Current().Checkpoint();
  ReportLevelEnd(game, true);
  // Sent last, so listeners that read the progress already find this level completed.
  DispatchLevelEvent(ProgressionEvents::LevelCompleted);
}

// Stores no progress, so the highest unfinished level stays the same.
void GameManager::FailCurrentLevel() {
  IGame& game = RequireCurrentGame("FailCurrentLevel");
  ReportLevelEnd(game, false);
  DispatchLevelEvent(ProgressionEvents::LevelFailed);
}

// For the progressions 0..g, the number of further levels played in each: the last level of every earlier
// progression, the current level in the current one. Calls f(progression, n).
// A progression without levels (or a missing one) was passed over, not played: it adds nothing. Counting it
// as played to its last level would give it n = -1, a negative count of levels played.
template <class F>
static void ForEachPlayedProgression(const std::vector<engine::AssetRef<Controlling::Core::LevelProgressionDefinition>>& games,
                                     int g, int l, F&& f) {
  // With 3, 0 and 5 levels and the current pair (2, 1), f gets n = 2 for the first progression and
  // n = 1 for the third. A negative g calls nothing.
  for (int i = 0; i <= g && i < static_cast<int>(games.size()); ++i) {
    if (!games[i] || games[i]->LevelCount() == 0) continue;
    int n = i < g ? games[i]->LevelCount() - 1 : l;
    f(*games[i], n);
  }
}

int GameManager::GetReputationToPassCurrentLevel() const {
  // An override replaces the whole sum, but only above 0; at 0 or below the sum is used.
  if (const auto* level = CurrentLevelParameters(); level && level->OverrideReputationRequiredToComplete > 0)
    return level->OverrideReputationRequiredToComplete;
  // A progression with 10 for its first level and 5 per further level adds 10 + 5 x 2 = 20 at n =
  // 2. The sum is 64 bits wide and is clamped to the int range on return.
  long long sum = 0;
  ForEachPlayedProgression(Games, m_currentGameIndex, m_currentLevelIndex, [&](const Progression& p, int n) {
    sum += p.ReputationToPassFirstLevel + static_cast<long long>(p.ReputationIncrementPerLevel) * n;
  });
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

float GameManager::GetPlayerAccuracyMultiplierForCurrentLevel() const {
  float value = 1.0f;
  ForEachPlayedProgression(Games, m_currentGameIndex, m_currentLevelIndex, [&](const Progression& p, int n) {
    // Growth compounds: a first-level factor of 0.8 and a per-level factor of 0.5 at n = 2 give
    // 0.8 x 0.25 = 0.2, which the next progression multiplies further.
    value *= p.AccuracyMultiplierForFirstLevel * std::pow(p.AccuracyMultiplierPerOtherLevels, static_cast<float>(n));
  });
  if (const auto* level = CurrentLevelParameters()) value *= level->AccuracyMultiplier;
  return value;
}

float GameManager::GetEnemyHealthMultiplierForCurrentLevel() const {
  if (m_currentGameIndex < 0) return 1.0f;
  float value = 1.0f;
  ForEachPlayedProgression(Games, m_currentGameIndex, m_currentLevelIndex, [&](const Progression& p, int n) {
    // Unlike accuracy, growth within a progression is added: from 1, a first-level factor of 1.2
    // and an increment of 0.1 at n = 2 give 1.2 + 0.2 = 1.4. The next progression scales that
    // whole value before adding its own, so the order of progressions matters.
    value = value * p.EnemyHealthMultiplierForFirstLevel + p.EnemyHealthMultiplierIncrementPerLevel * n;
  });
  if (const auto* level = CurrentLevelParameters()) value *= level->EnemyHealthMultiplier;
  return value;
}

// A saved id that matches no entry in RewardWeapons falls back to the default weapon, which
// therefore need not be in that list.
engine::AssetRef<GameManager::Weapon> GameManager::GetCurrentWeaponDefinition() const {
  const std::string id = PlayerProgress::GetCurrentWeaponId();
  for (const auto& weapon : RewardWeapons)
    if (weapon && weapon->Id == id) return weapon;
  return DefaultPlayerWeapon;
}

// A weapon that was offered but not claimed still counts.
bool GameManager::IsThereWeaponToReward() const {
  for (const auto& weapon : RewardWeapons)
    if (weapon && !PlayerProgress::IsRewardClaimed(weapon->Id)) return true;
  return false;
}

// Takes the first free weapon after the last one offered or claimed, going round the list: of four
// weapons with only 1 taken it returns 2, with only 3 taken it returns 0. If that finds none, it
// settles for an unclaimed weapon, then for the first one present, and returns null only when the
// list holds no weapon.
engine::AssetRef<GameManager::Weapon> GameManager::GetCurrentReward() const {
  const int n = static_cast<int>(RewardWeapons.size());
  auto taken = [&](int i) {
    const auto& w = RewardWeapons[i];
    return !w || PlayerProgress::IsRewardClaimed(w->Id) || PlayerProgress::IsRewardOffered(w->Id);
  };
  int lastTaken = -1;
  // taken is also true for an empty slot, so the extra test keeps such a slot from becoming the
  // starting point.
  for (int i = 0; i < n; ++i)
    if (RewardWeapons[i] && taken(i)) lastTaken = i;
  if (lastTaken >= 0)
    for (int k = 1; k <= n; ++k)
      if (int i = (lastTaken + k) % n; !taken(i)) return RewardWeapons[i];
  // Reached when nothing is taken yet, which gives the first weapon, or when all are taken, which
  // offers an unclaimed one again.
  for (const auto& weapon : RewardWeapons)
    if (weapon && !PlayerProgress::IsRewardClaimed(weapon->Id)) return weapon;
  for (const auto& weapon : RewardWeapons)
    if (weapon) return weapon;
  engine::Log::Error("GameManager has no reward weapons to offer");
  return nullptr;
}

void GameManager::Update() {
  if (IGame* game = CurrentGame()) game->OnGameUpdate();
}

// Looks the game up again, since Update may have ended or replaced it within the same frame.
void GameManager::LateUpdate() {
  if (IGame* game = CurrentGame()) game->OnGameLateUpdate();
}

}  // namespace Corvane::Core

ENGINE_REGISTER_COMPONENT(Corvane::Core::GameManager, "GameManager",
                          [](engine::TypeBuilder<Corvane::Core::GameManager>& t) {
                            using G = Corvane::Core::GameManager;
                            // The order of Games is the playing order, so reordering them or
                            // changing their level counts changes which level a saved index stands
                            // for.
                            t.Field("Games", &G::Games)
                                .Field("DefaultPlayerWeapon", &G::DefaultPlayerWeapon)
                                .Required()
                                .Field("RewardWeapons", &G::RewardWeapons);
                          });
