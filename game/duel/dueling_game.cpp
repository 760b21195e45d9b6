/*
 * Runs one level of a shooting duel: it builds the player and the gangs from level data, moves
 * from gang to gang, and turns aimed shots into marked damage, targets on screen and bounty.
 * Initialize must succeed before the level can be prepared; after that the active state is updated
 * through OnGameUpdate, while input and actor events arrive over the event bus. Decisions about
 * time, damage and who fires are asked of m_rules and DuelRules, and the methods here gather the
 * facts and carry out the answers. The gang, spawner and member indices are shared state that the
 * resets bring back into line.
 */
#include "game/duel/dueling_game.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/actors/actor_events.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/character_definition.h"
#include "game/actors/damage_rule.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/props/item_controller.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameter_provider.h"
#include "game/duel/duel_events.h"
#include "engine/core/screen.h"
#include "game/duel/duel_framing.h"
#include "game/duel/gang.h"
#include "game/duel/level_parameters.h"
#include "game/duel/shot_target_list.h"
#include "game/duel/states/dueling_game_shootout_state.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/progress/player_progress.h"
#include "game/shell/i_game_host.h"
#include "game/shell/physics_simulator.h"

namespace Corvane::Dueling {

using namespace corvane::Dueling::GameState;
using DuelEvents::Raise;

namespace {

// The rules take the time as an argument, so the deadlines set in one call and the remaining times
// asked for in another are measured on this one clock.
float Now() { return engine::Time::GameTime(); }

// Puts the separator before a line once something has been written, so {"a", "b"} gives "a; b" and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "; ") + l;
  return out;
}

// The game between Initialize and Destroy; a game whose object is gone reads as none.
engine::Ref<DuelingGame>& RunningGame() {
  static engine::Ref<DuelingGame> game;
  return game;
}

// One list for the whole process, not one per game: a publication by a second game replaces what
// the first one left here.
std::shared_ptr<ShotTargetList>& LastPublishedTargets() {
  static std::shared_ptr<ShotTargetList> list;
  return list;
}

}  // namespace

DuelingGame::DuelingGame() = default;
DuelingGame::~DuelingGame() = default;

// Collects the ground by layer, not by name or parent, and starts from an empty list so that a
// second call does not double the entries.
void DuelingGame::Awake() {
  GroundRenderers.clear();
  for (engine::Renderer* r : world().FindObjectsOfType<engine::Renderer>(true))
    if (r->gameObject().layer() == GROUND_LAYER) GroundRenderers.emplace_back(r);
  // The camera rig asks the running duel for the ground it hides when it comes down to it.
  CameraController::GroundRenderersSource = [] {
    // The function captures nothing and looks the game up at the time of the call. It can
    // therefore outlive this object, and it returns an empty list when no duel is running.
    std::vector<engine::Renderer*> out;
    if (DuelingGame* game = RunningGame().Get())
      for (const auto& r : game->GroundRenderers)
        if (r) out.push_back(r.Get());
    return out;
  };
}

void DuelingGame::OnDestroy() {
  // A game whose object goes without Destroy must not stay on the bus.
  UnregisterEventListeners();
  StopRunning();
}

void DuelingGame::StopRunning() {
  // A game may withdraw only its own registration. If the next level's game was initialised before
  // the old object went away, the late call from the old one must leave the new entry alone.
  if (RunningGame().Get() != this) return;
  RunningGame().Reset();
  IRunningDuel::SetRunning(nullptr, nullptr);
}

PlayerCharacterController* DuelingGame::Player() const { return m_player.Get(); }

ApplicationScene* DuelingGame::Scene() const { return m_host ? m_host->CurrentScene() : nullptr; }

// Wraps the index in both directions, since the remainder of a negative number is negative in C++:
// with 3 gangs, index 4 gives 1, and index -1 gives -1, then 2, then 2. The empty test comes first
// because a remainder by 0 is undefined.
Gang* DuelingGame::CurrentGang() const {
  if (m_gangs.empty()) return nullptr;
  const int n = static_cast<int>(m_gangs.size());
  return m_gangs[((_currentGangIndex % n) + n) % n].Get();
}

EnemyCharacterController* DuelingGame::CurrentGangMember() const {
  Gang* gang = CurrentGang();
  if (!gang || gang->Members.empty()) return nullptr;
  const int n = static_cast<int>(gang->Members.size());
  return gang->Members[((_currentGangMemberIndex % n) + n) % n].Get();
}

float DuelingGame::RemainingAimingTime() const { return m_rules.RemainingAimingTime(Now()); }

float DuelingGame::CurrentShotAimingRemainingTime() const { return m_rules.CurrentShotAimingRemainingTime(Now()); }

// Without a host the rules are asked with a required reputation of 0, so the answer for that case
// is up to them.
float DuelingGame::GetProgress() const {
  return m_rules.Progress(m_host ? m_host->GetReputationToPassCurrentLevel() : 0);
}

// --- set-up ------------------------------------------------------------------------------------------------------

std::vector<std::string> DuelingGame::ValidateLevel(const Dueling::LevelParameters& level,
                                                   const Controlling::Core::IGameHost& host) const {
  // Gathers the problems instead of stopping at the first, so that a level author sees them
  // together. An empty result means that Initialize may dereference the player definition, the
  // spawners, the gangs and the default weapon without further tests.
  std::vector<std::string> problems;
  if (level.Gangs.empty()) problems.push_back("There are no gangs in the enemy list!");
  for (size_t i = 0; i < level.Gangs.size(); ++i)
    if (!level.Gangs[i]) problems.push_back("Gangs[" + std::to_string(i) + "] of level '" + level.id() + "' is none");
  if (!level.Player) problems.push_back("level '" + level.id() + "' has no Player definition");
  if (!PlayerSpawner) problems.push_back("the level's game has no PlayerSpawner");
  if (EnemySpawners.empty()) problems.push_back("the level's game has no EnemySpawners");
  for (size_t i = 0; i < EnemySpawners.size(); ++i)
    if (!EnemySpawners[i]) problems.push_back("EnemySpawners[" + std::to_string(i) + "] is none");
  if (!host.DefaultWeapon()) problems.push_back("there is no default player weapon to give the player");
  return problems;
}

// The ray starts at the given point, not at the actor, so a hit also moves the actor sideways to
// that point. When no ground is met within the ray's length, the actor stays where it was.
void DuelingGame::SnapToGround(engine::Transform& actor, const engine::Vector3& from) const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from, engine::Vector3(0, -1, 0), hit, GROUND_RAY_DISTANCE, GROUND_LAYER_MASK))
    actor.SetPosition(hit.point);
}

void DuelingGame::Initialize(engine::AssetRef<Dueling::LevelParameters> levelParameters,
                             Controlling::Core::IGameHost& host) {
  // A repeated call on a game that is already set up changes nothing. After a failed attempt the
  // flag is still false, so another attempt is let through.
  if (m_IsInitialized) {
    engine::Log::Warning("Trying to initialize an already initialized game!");
    return;
  }
  m_host = &host;
  // Running from here, as its host sees it: a level that fails to set up stays the host's current game.
  RunningGame() = engine::Ref<DuelingGame>(this);
  IRunningDuel::SetRunning(this, this);
  // Everything is checked before anything is made: a level that cannot be played leaves nothing behind, keeps
  // the game uninitialised and refuses PrepareGame (an empty gang or spawner list would otherwise be read
  // modulo 0).
  m_levelProblems = levelParameters ? ValidateLevel(*levelParameters, host)
                                    : std::vector<std::string>{"the game was given no level parameters"};
  if (!m_levelProblems.empty()) {
    for (const auto& p : m_levelProblems) engine::Log::Error(p);
    throw engine::ArgumentException(Joined(m_levelProblems));
  }

  // The first state stands for all nine: they are made together, and an attempt repeated after a
  // failure in a later step keeps the ones it has.
  if (!LevelStartState) {
    LevelStartState = std::make_unique<DuelingGameLevelStartState>(*this);
    DuelPreparationState = std::make_unique<DuelingGameDuelPreparationState>(*this);
    CountdownState = std::make_unique<DuelingGameCountdownState>(*this);
    PlayerInputState = std::make_unique<DuelingGamePlayerInputState>(*this);
    ShootoutState = std::make_unique<DuelingGameShootoutState>(*this);
    EndOfDuelState = std::make_unique<DuelingGameEndOfDuelState>(*this);
    LevelCompleteState = std::make_unique<DuelingGameLevelCompleteState>(*this);
    LevelFailedState = std::make_unique<DuelingGameLevelFailedState>(*this);
    PauseState = std::make_unique<DuelingGamePauseState>(*this);
  }
  m_levelParameters = levelParameters;
  const Dueling::LevelParameters& level = *levelParameters;
  m_rules.SetTimings(DuelTimings{level.PlayersTotalAimingTime, level.PlayersAimingTimePerShot, level.EnemyGunDrawDelay});

  auto* player = dynamic_cast<PlayerCharacterController*>(level.Player->Create(PlayerSpawner.Get(), nullptr));
  // The definition makes a general actor, while the rest of the game needs a player character, so
  // a different kind or none at all ends the set-up.
  if (!player) {
    m_levelProblems.push_back("the Player definition '" + level.Player->id() + "' did not make a player character");
    DestroyCreated();
    throw engine::ArgumentException(Joined(m_levelProblems));
  }
  m_player = player;
  // A player without a holster proxy gets the weapon on its own transform, so the weapon has a
  // place in either case.
  engine::Transform* holster = player->HolsterProxy ? player->HolsterProxy.Get() : &player->transform();
  player->Initialize(host.DefaultWeapon()->Create({0, 0, 0}, {0, 0, 0}, holster));

  m_gangs.clear();
  SnapToGround(player->transform(), player->transform().position() + engine::Vector3(0, 100, 0));
  // The spawners are put on the ground before the gangs are made from them. Starting 100 units up
  // also finds ground that lies above the marker: with a marker at height 3 and ground at 5, the
  // ray leaves from 103 and meets the ground from above.
  for (const auto& spawner : EnemySpawners) SnapToGround(*spawner, spawner->position() + engine::Vector3(0, 100, 0));

  // Gangs share the spawners in turn: with 5 gangs and 2 spawners they get 0, 1, 0, 1, 0.
  // ResetCurrentDuel moves a gang again when its duel comes up, so this is a starting place.
  for (size_t j = 0; j < level.Gangs.size(); ++j) {
    Gang* gang = level.Gangs[j]->Create(EnemySpawners[j % EnemySpawners.size()].Get(), nullptr);
    // By now the player and perhaps some earlier gangs are in the scene, so they are removed
    // before the exception leaves. The problem is added to the list first because PrepareGame
    // reports that list later.
    if (!gang) {
      m_levelProblems.push_back("gang '" + level.Gangs[j]->id() + "' could not be created");
      DestroyCreated();
      throw engine::ArgumentException(Joined(m_levelProblems));
    }
    gang->Face(player->transform());
    m_gangs.emplace_back(gang);
  }
  // Actors and their position markers are paired by index, so a gang needs a marker at the index
  // of every member, item and extra item it has. The ray starts from the marker, 2 units up, and
  // so an actor is also brought back to its marker's place.
  for (const auto& gang : m_gangs) {
    for (size_t l = 0; l < gang->Members.size(); ++l)
      if (gang->Members[l])
        SnapToGround(gang->Members[l]->transform(), gang->CharacterPositions[l]->position() + engine::Vector3(0, 2, 0));
    for (size_t l = 0; l < gang->Items.size(); ++l)
      if (gang->Items[l])
        SnapToGround(gang->Items[l]->transform(), gang->ItemPositions[l]->position() + engine::Vector3(0, 2, 0));
    for (size_t l = 0; l < gang->ExtraItems.size(); ++l)
      if (gang->ExtraItems[l])
        SnapToGround(gang->ExtraItems[l]->transform(),
                     gang->ExtraItemPositions[l]->position() + engine::Vector3(0, 2, 0));
  }
  // PrepareGame, ResetLevel and ForceEndGame refuse to work until this is set, so it comes after
  // the last step that can throw. The listeners follow the resets, so that no event reaches a game
  // whose counters and duel are not ready. The game then rests in the pause state until it is told
  // to go on.
  m_IsInitialized = true;
  ResetLevelCounters();
  ResetCurrentDuel();
  RegisterEventListeners();
  PauseState->Activate();
}

// Undoes a set-up that failed halfway. Unlike Destroy, it leaves the states, the running entry and
// the game's own object in place, since the host still holds this game as its current one.
void DuelingGame::DestroyCreated() {
  if (m_player) m_player->Destroy();
  m_player = nullptr;
  for (const auto& gang : m_gangs) {
    if (!gang) continue;
    gang->Destroy();
    world().Destroy(&gang->gameObject());
  }
  m_gangs.clear();
}

void DuelingGame::RegisterEventListeners() {
  // The flag keeps subscriptions single. Without an event manager it stays false, so a later call
  // can still subscribe.
  if (m_listening || !Core::EventManager::Instance()) return;
  m_listening = true;
  Listen(true);
}

void DuelingGame::UnregisterEventListeners() {
  // Both Destroy and OnDestroy come through here, and the flag makes the second call do nothing.
  if (!m_listening || !Core::EventManager::Instance()) return;
  m_listening = false;
  Listen(false);
}

// The one list of what the game listens to, for both directions.
void DuelingGame::Listen(bool on) {
  Core::Subscriptions each(on);
  each(DuelEvents::PlayerFirstInput, this, &DuelingGame::StartPlayersAimingTimer);
  each(DuelEvents::PlayerStartDrag, this, &DuelingGame::OnShotAimingStart);
  each(DuelEvents::RegisterPlayerShot, this, &DuelingGame::OnRegisterPlayerShot);
  each(DuelEvents::EndCountdown, this, &DuelingGame::UpdateEnemyGunDrawTime);
  each(DuelEvents::ForceEndGame, this, &DuelingGame::ForceEndGame);
  // The event leads to the countdown, not to the method StartLevel, which activates the level's
  // opening state instead.
  each(DuelEvents::StartLevel, this, &DuelingGame::StartCountdown);
  each(ActorEvents::ActorIsKilled, this, &DuelingGame::OnActorKilled);
  each(ActorEvents::ActorIsDisarmed, this, &DuelingGame::OnCharacterDisarmed);
}

// --- level flow --------------------------------------------------------------------------------------------------

void DuelingGame::ResetLevelCounters() {
  _currentGangIndex = 0;
  _currentGangMemberIndex = 0;
  _currentSpawnerIndex = 0;
  m_rules.ResetLevel();
  // The finish mark lies before the start mark, so a length taken from the two right after a reset
  // is -2 - (-1) = -1 and cannot pass for a playing time.
  LevelStartTime = -1.0f;
  LevelFinishTime = -2.0f;
}

// A level that failed to set up is answered with a log entry instead of an exception, and the
// reasons kept by Initialize are repeated there. The counters are reset before the duel, because
// ResetCurrentDuel picks the gang and the spawner by them.
void DuelingGame::PrepareGame() {
  if (!m_IsInitialized) {
    engine::Log::Error("Cannot prepare a level that failed to set up: " +
                       (m_levelProblems.empty() ? std::string("it was never initialised") : Joined(m_levelProblems)));
    return;
  }
  ResetLevelCounters();
  ResetCurrentDuel();
  LevelStartState->Activate();
}

// Puts the level back to its first gang but leaves the active state as it is; PrepareGame and
// ForceEndGame do the same work and then change state.
void DuelingGame::ResetLevel() {
  if (!m_IsInitialized) return;
  ResetLevelCounters();
  ResetCurrentDuel();
}

void DuelingGame::ForceEndGame() {
  if (!m_IsInitialized) return;
  ResetLevelCounters();
  ResetCurrentDuel();
  PauseState->Activate();
}

// The states do not exist until a level has passed validation, so this and the three methods below
// do nothing before that.
void DuelingGame::StartGame() {
  if (PlayerInputState) PlayerInputState->Activate();
}
void DuelingGame::StartCountdown() {
  if (CountdownState) CountdownState->Activate();
}
void DuelingGame::StartLevel() {
  if (LevelStartState) LevelStartState->Activate();
}
void DuelingGame::ActivateShootoutState() {
  if (ShootoutState) ShootoutState->Activate();
}

void DuelingGame::OnGameUpdate() {
  if (m_activeState) m_activeState->Update();
}

// Brings the current gang and the player back to the start of a duel, without touching the indices
// that choose them. Coroutines are stopped first, so that none left from the last duel acts on the
// freshly reset actors. Time scale and simulation speed reach beyond this game, so they go back to
// 1 even when there is no gang to reset.
void DuelingGame::ResetCurrentDuel() {
  StopAllCoroutines();
  engine::Time::SetTimeScale(1.0f);
  Core::PhysicsSimulator::SimulationSpeed = 1.0f;
  m_rules.ResetDuel();
  if (m_gangs.empty() || EnemySpawners.empty()) return;
  const int current = ((_currentGangIndex % static_cast<int>(m_gangs.size())) + static_cast<int>(m_gangs.size())) %
                      static_cast<int>(m_gangs.size());
  const int spawnerCount = static_cast<int>(EnemySpawners.size());
  engine::Transform* spawner = EnemySpawners[((_currentSpawnerIndex % spawnerCount) + spawnerCount) % spawnerCount].Get();
  Gang* currentGang = m_gangs[current].Get();
  // Gangs that are not on are reset too, and then hidden, so none carries marks or wounds into its
  // own duel later.
  for (int i = 0; i < static_cast<int>(m_gangs.size()); ++i) {
    Gang* gang = m_gangs[i].Get();
    if (!gang) continue;
    gang->Reset();
    const bool shown = i == current;
    gang->gameObject().SetActive(shown);
    if (currentGang && spawner) {
      currentGang->transform().SetPosition(spawner->position());
      if (m_player) currentGang->Face(m_player->transform());
    }
    // Members and items are switched one by one besides the gang's object, so one that was
    // switched off during the last duel comes back with its gang.
    for (const auto& m : gang->Members)
      if (m) m->gameObject().SetActive(shown);
    for (const auto& it : gang->Items)
      if (it) it->gameObject().SetActive(shown);
    for (const auto& e : gang->ExtraItems)
      if (e) {
        e->gameObject().SetActive(shown);
        e->Reset();
      }
  }
  // The player turns after the gang has been moved to its spawner; done earlier, the player would
  // face the place where the gang stood before.
  if (m_player) {
    m_player->Reset();
    if (currentGang && currentGang->CameraParameterProvider)
      m_player->Face(currentGang->CameraParameterProvider->transform());
  }
  // Comes last because the published zones are read from the members and items just reset.
  UpdateUiTargets();
}

// Moves on by one gang and starts its duel from a clean state, wrapping from the last gang to the
// first.
void DuelingGame::SetTargetToNextGang() {
  if (m_gangs.empty() || EnemySpawners.empty()) return;
  if (Gang* gang = CurrentGang()) gang->gameObject().SetActive(false);
  _currentGangIndex = (_currentGangIndex + 1) % static_cast<int>(m_gangs.size());
  _currentGangMemberIndex = 0;
  // The spawner index wraps by its own count, so a gang need not meet the same spawner again: with
  // 5 gangs and 2 spawners, gang 0 starts at spawner 0, and after gang 4 it comes back at spawner
  // 1.
  _currentSpawnerIndex = (_currentSpawnerIndex + 1) % static_cast<int>(EnemySpawners.size());
  ResetCurrentDuel();
}

// Takes the game off the bus and out of the running entry before removing anything, so that no
// event or camera query finds it half taken down. It also works after a failed set-up, when the
// player, the gangs or the states may be missing.
void DuelingGame::Destroy() {
  UnregisterEventListeners();
  StopRunning();
  if (m_player) m_player->Destroy();
  m_player = nullptr;
  for (const auto& gang : m_gangs) {
    if (!gang) continue;
    gang->gameObject().SetActive(false);
    gang->Destroy();
    // The gang's own object with its markers and scenery is the level's too.
    world().Destroy(&gang->gameObject());
  }
  m_gangs.clear();
  for (auto* state : std::initializer_list<Controlling::Core::GameState*>{
           LevelStartState.get(), DuelPreparationState.get(), CountdownState.get(), PlayerInputState.get(),
           ShootoutState.get(), EndOfDuelState.get(), LevelCompleteState.get(), LevelFailedState.get(),
           PauseState.get()})
    if (state) state->Destroy();
  // Cleared so that a further OnGameUpdate does not update a state that has been destroyed.
  m_activeState = nullptr;
  // The aim object was created in the world by GetCameraTarget, apart from the game's own object,
  // so it needs its own removal.
  if (m_framingAim) world().Destroy(&m_framingAim->gameObject());
  world().Destroy(&gameObject());
}

// Empty slots are left out, so positions in the result need not match those in Members: a gang of
// A, none, B gives A and B, with B at index 1.
std::vector<ActorController*> DuelingGame::GetCurrentGangMembers() const {
  std::vector<ActorController*> out;
  if (Gang* gang = CurrentGang())
    for (const auto& m : gang->Members)
      if (m) out.push_back(m.Get());
  return out;
}

std::vector<ActorController*> DuelingGame::GetCurrentGangItems() const {
  std::vector<ActorController*> out;
  if (Gang* gang = CurrentGang())
    for (const auto& i : gang->Items)
      if (i) out.push_back(i.Get());
  return out;
}

// --- framing -----------------------------------------------------------------------------------------------------

DuelingGame::CameraParametersList DuelingGame::GetCameraTarget(float playerHeightFactor, float gangHeightFactor) {
  // Computes where the camera must stand to show the gang and the player at their wanted heights,
  // and writes the answer into the gang anchor's own parameters, which are also what it returns.
  // Callers therefore share one record per gang, and a later call overwrites it. An empty list
  // means there is nothing to frame.
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  if (!gang || !gang->CameraParameterProvider || !player || !player->CameraParameterProvider) {
    engine::Log::Warning("No duel framing: the current gang or the player has no camera anchor");
    return {};
  }
  Controlling::Core::CameraParameterProvider& a = *gang->CameraParameterProvider;
  Controlling::Core::CameraParameterProvider& b = *player->CameraParameterProvider;
  auto& pa = a.Parameters;
  const engine::Vector3 up(0, 1, 0);
  const engine::Vector3 towardsGang = a.transform().position() - b.transform().position();
  // A look direction needs some length. The limit is on the squared distance, so 1e-12 means
  // anchors closer than about 1e-6 units; the anchor then keeps the rotation it has.
  if (engine::Vec3::SqrMagnitude(towardsGang) > 1e-12f)
    a.transform().SetRotation(engine::Quaternion::LookRotation(towardsGang, up));
  DuelFramingInput in;
  in.FovCoefficient = m_levelParameters ? m_levelParameters->CameraFovCoefficient : 1.0f;
  in.GangHeight = gang->GetHeight();
  in.PlayerHeight = player->Height;
  in.Distance = engine::Vec3::Distance(a.transform().position(), b.transform().position());
  in.GangScreenShare = pa->HeightPercentOnScreen;
  in.PlayerScreenShare = b.Parameters->HeightPercentOnScreen;
  in.GangHeightFactor = gangHeightFactor;
  in.PlayerHeightFactor = playerHeightFactor;
  // An earlier call may have left the target on the separate aim point, so it goes back to the
  // anchor first. Done before solving, this also holds for the early return below.
  pa->Target = &a.transform();
  auto framing = DuelFramingSolver::Solve(in);
  if (!framing) {
    // A row of bottles is not taller on screen than the player: there is no such angle. Read literally the
    // field of view would become 0 and the distance infinite, and the camera would never arrive.
    engine::Log::Warning("No duel framing of gang '" + (gang->Definition ? gang->Definition->id() : std::string()) +
                         "' and the player; the camera keeps the gang anchor's own field of view and distance");
    return {pa};
  }

  // The controls strip scales with the canvas, which fits the reference size by the smaller of the two ratios.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // Example: on a screen twice as wide and 1.5 times as high as the reference, the scale is 1.5.
  // The strip then takes 1.5 / 2 = 0.75 of the share of the width that it has at the reference
  // size.
  const float canvasScale =
      std::min(w / engine::Screen::DEFAULT_WIDTH, h / engine::Screen::DEFAULT_HEIGHT);
  // The cross product with up is horizontal, so a height difference between the two anchors does
  // not tilt the sideways axis.
  const engine::Vector3 right = engine::Vec3::Normalized(engine::Vec3::Cross(up, towardsGang));
  // The player's UI scale draws the zone icons and the health bars larger: the strip and the members take more.
  const float ui = PlayerProgress::UiScale();
  float halfWidth = 0.0f;
  auto reach = [&](const engine::Transform& t) {
    // Measures to either side of the anchor and keeps the larger, since the width is treated as
    // symmetrical. Places at -3 and +1 along the axis give 3, plus the widened half width of a
    // member.
    halfWidth = std::max(halfWidth, std::fabs(engine::Vec3::Dot(t.position() - a.transform().position(), right)) +
                                        GangMemberHalfWidth * ui);
  };
  // From the places the gang's members and items stand on, not from where they are now: a member walking or
  // falling would move the aim every frame, and the camera would chase it and never arrive.
  for (std::size_t i = 0; i < gang->Members.size() && i < gang->CharacterPositions.size(); ++i)
    if (gang->Members[i] && gang->CharacterPositions[i]) reach(*gang->CharacterPositions[i]);
  for (std::size_t i = 0; i < gang->Items.size() && i < gang->ItemPositions.size(); ++i)
    if (gang->Items[i] && gang->ItemPositions[i]) reach(*gang->ItemPositions[i]);
  DuelSideClearanceInput side;
  side.Aspect = w / h;
  side.ClearRightShare = ControlsStripReferenceWidth * ui * canvasScale / w;
  side.GangHalfWidth = halfWidth;
  // The framing carries its distance with the opposite sign to the one the clearance calculation
  // takes, so it is turned here and again after the second solve.
  side.GangDistance = -framing->Distance;
  side.FieldOfView = framing->FieldOfView;
  DuelSideClearance clearance = DuelFramingSolver::ClearOfRightStrip(side);
  // A factor below 1 means that the gang has to appear smaller to fit beside the strip: a gang
  // height factor of 1.0 with a share factor of 0.8 is solved again with 0.8. The clearance is
  // then computed anew, because it depends on the distance and field of view that have just
  // changed. If the second solve finds nothing, the first framing and its clearance stay in use.
  if (clearance.ShareFactor < 1.0f) {
    DuelFramingInput smaller = in;
    smaller.GangHeightFactor *= clearance.ShareFactor;
    if (auto again = DuelFramingSolver::Solve(smaller)) {
      framing = again;
      side.GangDistance = -framing->Distance;
      side.FieldOfView = framing->FieldOfView;
      clearance = DuelFramingSolver::ClearOfRightStrip(side);
    }
  }
  // Written only once a framing exists, so the early return above leaves the anchor's own values
  // untouched.
  pa->FieldOfView = framing->FieldOfView;
  pa->Distance = framing->Distance;
  if (clearance.Shift > 0.0f && engine::Vec3::SqrMagnitude(towardsGang) > 1e-12f) {
    // The camera aims at a point of its own beside the anchor: the anchor stays where the gang put it.
    if (!m_framingAim) m_framingAim = &world().CreateGameObject("Duel Framing Aim")->transform();
    const engine::Vector3 aim = a.transform().position() + right * clearance.Shift;
    m_framingAim->SetPosition(aim);
    // Looks from the player's anchor to the shifted point, not along the old line to the gang, so
    // that the direction agrees with the new target.
    m_framingAim->SetRotation(engine::Quaternion::LookRotation(aim - b.transform().position(), up));
    pa->Target = m_framingAim.Get();
  }
  return {pa};
}

// --- rules -------------------------------------------------------------------------------------------------------
// Each operation reads what its rule needs off the actors, asks the rules and carries the answer out in the scene.

namespace {

// The values are filled in by position: marked damage, full health, then the disarm mark. A change
// to the order of the fields in ActorMarks must be followed here and in MarksOfItem.
ActorMarks MarksOfCharacter(const CharacterController& character) {
  return {character.MarkedDamage(), static_cast<float>(character.FullHealth()), character.IsMarkedToBeDisarmed};
}

// Items go through the same rules as characters, with the disarm mark fixed at false.
ActorMarks MarksOfItem(const ActorController& item) {
  return {item.MarkedDamage(), static_cast<float>(item.FullHealth()), false};
}

// Gives null when the weapon, its definition or the bullet is missing, so callers can ask about an
// unarmed actor without testing the chain themselves.
const BulletDefinition* BulletOf(const WeaponController* weapon) {
  return weapon && weapon->Definition ? weapon->Definition->BulletDefinition.get() : nullptr;
}

}  // namespace

bool DuelingGame::InAimingState() const {
  // The null test matters before the states are made: without it, a missing active state would
  // equal a missing input state and count as aiming. The countdown counts too, so input just
  // before the start signal reaches the rules as aiming.
  return m_activeState && (m_activeState == PlayerInputState.get() || m_activeState == CountdownState.get());
}

void DuelingGame::StartPlayersAimingTimer() {
  Gang* gang = CurrentGang();
  // A gang can grant extra aiming time through its definition; with no gang or no definition the
  // extra is 0.
  const float extra = gang && gang->Definition ? gang->Definition->AdditionalAimingTime : 0.0f;
  m_rules.StartPlayersAimingTimer(Now(), InAimingState(), extra);
}

void DuelingGame::OnShotAimingStart() {
  // The rules return an end time only when this drag has one to announce; otherwise nothing is
  // raised and listeners keep what they had.
  if (const std::optional<float> end = m_rules.OnShotAimingStart(Now(), InAimingState()))
    Raise(DuelEvents::CurrentShotEndTime, *end);
}

void DuelingGame::UpdateEnemyGunDrawTime() { m_rules.UpdateEnemyGunDrawTime(Now()); }

float DuelingGame::GetDamageCoefficient(float proximity) { return DamageRule::GetDamageCoefficient(proximity); }

int DuelingGame::GetDamage(const BulletDefinition* bulletDefinition, const ShotAimingData* aimingData) {
  return DamageRule::GetDamage(bulletDefinition, aimingData);
}

// The event carries a general object, so the type is checked here, and the method below can rely
// on a real record.
void DuelingGame::OnRegisterPlayerShot(engine::Object* obj) {
  auto* data = dynamic_cast<ShotAimingData*>(obj);
  if (!data) {
    engine::Log::Error("RegisterPlayerShotEvent carried no ShotAimingData; the shot is not registered");
    return;
  }
  RegisterPlayerShotTarget(data);
}

// Takes in one aimed shot of the player: the weapon stores it, the actor it hits is marked with
// the damage, and the aim may move on or the shootout begin. Health is not touched here; the
// damage is only marked.
void DuelingGame::RegisterPlayerShotTarget(ShotAimingData* aimingData) {
  // The weapon keeps the record among its aimed shots beyond this call, so it must be shared.
  ShotAimingDataPtr data = ShotAimingData::SharedFrom(aimingData);
  if (!data) {
    engine::Log::Error("A player shot whose record is not shared (make it with ShotAimingData::Make) is not registered");
    return;
  }
  PlayerCharacterController* player = Player();
  WeaponController* weapon = player ? player->Weapon() : nullptr;
  if (!weapon || !m_rules.AcceptPlayerShot(Now(), weapon->CanAddTargets())) return;
  // Stored before the target is looked at, so a shot that hits nothing still takes its place in
  // the weapon and counts in the magazine test at the end.
  weapon->AddTarget(data);
  if (ShotTarget* target = data->Target.Get()) {
    ActorController* owner = target->Owner.Get();
    if (owner) {
      const float damage =
          DuelRules::PlayerShotDamage(GetDamage(BulletOf(weapon), data.get()), player->GetWeaponDamageMultiplier());
      ShotMark mark;
      // Read once before and once after marking, because only the change matters: false then true
      // means that this shot disabled the actor, while true both times means an earlier one
      // already had. Moving either read across MarkDamage would lose that difference.
      mark.WasDisabled = owner->IsMarkedToBeDisabled();
      owner->MarkDamage(damage, data);
      mark.IsDisabled = owner->IsMarkedToBeDisabled();
      auto* member = dynamic_cast<EnemyCharacterController*>(owner);
      Gang* gang = CurrentGang();
      // The cast gives null for an item, so the flag stays false for it, as it does for a member
      // of another gang.
      mark.HitsMemberOfCurrentGang = member && gang && member->Gang.Get() == gang;
      if (DuelRules::MovesTheAimOn(mark)) {
        OnMemberNewlyDisabled(*member);
        // The call above may already have started the shootout; without this return a full
        // magazine would activate the same state a second time.
        if (m_activeState == ShootoutState.get()) return;
      }
    }
  }
  if (DuelRules::FillsTheMagazine(weapon->UnassignedTargetCount())) ActivateShootoutState();
}

// The form for duels fought one member at a time, which the first argument of the rule tells it.
// The switch is tried only when the rule has not asked for the shootout, and a switch that finds
// nobody starts the shootout as well, so the player is not left aiming at a member who is already
// out.
void DuelingGame::OnMemberNewlyDisabled(EnemyCharacterController& member) {
  Gang* gang = CurrentGang();
  const AimAfterDisabling next =
      DuelRules::AfterDisabling(false, gang->CurrentMemberIndex(), static_cast<int>(gang->Members.size()),
                                &member == gang->CurrentMember(), gang->NoMemberLeftAbleToFight());
  if (next == AimAfterDisabling::StartShootout || !gang->SwitchToNextMember()) {
    ActivateShootoutState();
    return;
  }
  UpdateUiTargets();
}

// Decides how the gang answers the player's marked shots: it holds fire, kills or misses. It reads
// the marks already set on the members, so the player's shots must be registered first.
void DuelingGame::MakeTheGangTargetThePlayer() {
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  if (!gang || !player) return;
  // The two lists grow together and skip empty slots, so the index the rule hands back belongs to
  // them and not to the gang's Members. With slots none, A, B, index 1 means B.
  std::vector<MemberArms> arms;
  std::vector<EnemyCharacterController*> members;
  for (const auto& m : gang->Members) {
    if (!m) continue;
    const BulletDefinition* bullet = BulletOf(m->Weapon());
    // A missing weapon or bullet counts as harmless, just like a bullet without damage.
    arms.push_back({MarksOfCharacter(*m), !bullet || bullet->BaseDamage <= 0.0f});
    members.push_back(m.Get());
  }
  int harmless = -1;
  switch (DuelRules::ChooseGangAnswer(arms, &harmless)) {
    case GangAnswer::NoShots:
      // Here the rule must have filled in the index, since the starting value of -1 would read
      // before the list.
      engine::Log::Message("Not setting targets for " + members[harmless]->gameObject().name() +
                           " because his bullets have no damage");
      return;
    case GangAnswer::KillPlayer: MakeCurrentGangSetTargetsToKill(); return;
    case GangAnswer::MissPlayer: MakeCurrentGangSetTargetsToMiss(); return;
  }
}

void DuelingGame::MakeCurrentGangSetTargetsToKill() {
  // The gang's shots come first because they mark damage on the player, and the health decrease is
  // worked out from those marks. In the other order it would be computed as if the gang had not
  // aimed yet.
  MakeCurrentGangSetTargetsOnPlayer();
  PlayerCharacterController* player = Player();
  if (!player) return;
  player->DecreaseHealth(DuelRules::KillingHealthDecrease(MarksOfCharacter(*player)), true);
}

// The shots are chosen and marked exactly as in the killing case; what differs is that the player
// is made invincible afterwards.
void DuelingGame::MakeCurrentGangSetTargetsToMiss() {
  MakeCurrentGangSetTargetsOnPlayer();
  if (PlayerCharacterController* player = Player()) player->MakeInvincible();
}

// Hands out the gang's shots over several passes, with the number of passes taken from the
// magazine sizes. Members without a weapon or its definition do not count towards that number.
void DuelingGame::MakeCurrentGangSetTargetsOnPlayer() {
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  if (!gang || !player) return;
  std::vector<int> capacities;
  for (const auto& m : gang->Members)
    if (m && m->Weapon() && m->Weapon()->Definition) capacities.push_back(m->Weapon()->Definition->MagazineCapacity);
  const int passes = DuelRules::AimingPasses(capacities);
  if (passes < 1) return;
  // Passes are the outer loop, so members take turns: two members and two passes give A, B, A, B.
  // Since a shot marks the player, the player's marks are read afresh for each member, and a later
  // shot can depend on the earlier ones.
  for (int pass = 0; pass < passes; ++pass) {
    for (const auto& m : gang->Members) {
      WeaponController* weapon = m ? m->Weapon() : nullptr;
      if (!weapon) continue;
      const MemberShot shot = DuelRules::ShotOfMember(pass, MarksOfCharacter(*m), weapon->CanAddTargets(),
                                                      MarksOfCharacter(*player));
      // An empty shot takes a place in the weapon without aiming at anything, and it marks no
      // damage on the player.
      if (shot == MemberShot::EmptyShot) {
        weapon->AddTarget(ShotAimingData::Make(nullptr, 0.0f, engine::Color::White(), true));
        continue;
      }
      if (shot == MemberShot::Nothing) continue;
      // Both lists skip empty zones together, so the drawn index fits either of them. The test
      // looks at this weapon's own shots, which means that two members may still aim at the same
      // zone.
      std::vector<ShotTarget*> zones;
      std::vector<bool> aimedAt;
      for (const auto& zone : player->AvailableTargets()) {
        if (!zone) continue;
        bool aimed = false;
        for (const auto& aimedShot : weapon->AimedTargets())
          if (aimedShot && aimedShot->Target.Get() == zone.Get()) aimed = true;
        zones.push_back(zone.Get());
        aimedAt.push_back(aimed);
      }
      const int drawn = DuelRules::DrawFreshZone(aimedAt);
      // A negative draw means there is no zone to give; the member then gets no shot in this pass.
      if (drawn < 0) continue;
      ShotTarget* zone = zones[drawn];
      auto aimedShot = ShotAimingData::Make(zone, 0.0f, engine::Color::White(), true);
      weapon->AddTarget(aimedShot);
      player->MarkDamage(static_cast<float>(GetDamage(BulletOf(weapon), aimedShot.get())), aimedShot);
    }
  }
}

// Turns the marks of both sides into plain numbers and flags for the rule, without changing the
// scene. A missing player or weapon counts as missing with every shot, and without a gang its
// counts keep their defaults.
DuelingGame::DuelPerformanceType DuelingGame::ComputeDuelPerformance() const {
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  WeaponController* weapon = player ? player->Weapon() : nullptr;
  PerformanceFacts facts;
  facts.EveryShotMisses = !weapon || weapon->DoAllTargetsMiss();
  facts.HasGang = gang != nullptr;
  if (gang) {
    facts.MemberCount = static_cast<int>(gang->Members.size());
    facts.ItemCount = static_cast<int>(gang->Items.size());
    facts.MarkedActiveMemberCount = gang->MarkedActiveMemberCount();
    facts.ItemsNotMarkedToBeDestroyed = gang->ItemCountWhichAreNotMarkedToBeDestroyed();
    facts.MarkedGrossDamage = gang->MarkedGrossDamage();
    facts.TotalMemberHealth = gang->TotalMemberHealth();
  }
  facts.PlayerMarkedToFall = player && (player->IsMarkedToBeDisarmed || player->IsMarkedDamageFatal());
  return DuelRules::ComputeDuelPerformance(facts);
}

AimingFacts DuelingGame::CurrentAimingFacts() const {
  AimingFacts facts;
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  // Without both sides the facts keep their default values, and the rules have to cope with those.
  if (!gang || !player) return facts;
  facts.PlayerDispatchedShots = player->DidDispatchShots();
  WeaponController* weapon = player->Weapon();
  // A player with no weapon at all does not count as having an empty gun.
  facts.PlayerGunEmpty = weapon && weapon->BulletCount == 0;
  EnemyCharacterController* first = gang->FirstMember();
  // This is about the gang's first member, not the one currently aimed at. Someone who has already
  // fired or has no health left cannot draw.
  facts.FirstMemberCanDraw = first && !first->DidDispatchShots() && first->Health > 0.0f;
  facts.GangHasMembers = !gang->Members.empty();
  for (const auto& m : gang->Members)
    if (m) facts.Members.push_back(MarksOfCharacter(*m));
  for (const auto& i : gang->Items)
    if (i) facts.Items.push_back(MarksOfItem(*i));
  return facts;
}

// Describes the state while shots are being fired. It therefore reads present health and activity,
// where the aiming facts above are built mostly from marks.
ShootoutFacts DuelingGame::CurrentShootoutFacts() const {
  ShootoutFacts facts;
  Gang* gang = CurrentGang();
  PlayerCharacterController* player = Player();
  if (!gang || !player) return facts;
  facts.PlayerActive = player->IsActive();
  facts.PlayerAlive = player->Health > 0.0f;
  WeaponController* weapon = player->Weapon();
  facts.PlayerHasShotsLeft = weapon && weapon->HasTargets();
  facts.GangHasShotsLeft = gang->AnyMemberHasTargets();
  facts.GangHasMembers = !gang->Members.empty();
  facts.GangHasActiveMembers = gang->HasActiveMembers();
  facts.GangHasActiveItems = gang->HasActiveItems();
  facts.GangHasItemsNotMarkedToBeDestroyed = gang->HasItemsNotMarkedToBeDestroyed();
  return facts;
}

// Pays for one enemy: the actor's own value and its gang's multiplier go to the rule, and the
// result is added both to the level's bounty and to the player's wealth. An actor without a
// definition enters with a value of 0, and one without a gang definition with a multiplier of 1.
void DuelingGame::PayBounty(const ActorController& actor, const char* what) {
  const float multiplier = [&] {
    auto* gang = dynamic_cast<const Gang*>(actor.Gang.Get());
    return gang && gang->Definition ? gang->Definition->BountyMultiplier : 1.0f;
  }();
  const int bounty = DuelRules::Bounty(actor.Definition ? actor.Definition->BountyValue : 0, multiplier);
  const std::string name = actor.Definition ? actor.Definition->Name : std::string();
  engine::Log::Message(std::string(what) + name + ". Adding bounty " + std::to_string(bounty));
  AddBounty(bounty);
  if (PlayerCharacterController* player = Player()) player->IncrementWealth(bounty);
}

void DuelingGame::OnActorKilled(engine::Object* obj) {
  auto* actor = dynamic_cast<ActorController*>(obj);
  // The player's own death comes over the same event and must not pay; objects that are not actors
  // are ignored.
  if (!actor || actor == Player()) return;
  PayBounty(*actor, "Actor died: ");
}

void DuelingGame::OnCharacterDisarmed(engine::Object* obj) {
  auto* character = dynamic_cast<CharacterController*>(obj);
  // A character with no health left is passed over here because its death pays through
  // OnActorKilled. The player being disarmed pays nothing either.
  if (!character || character == Player() || !(character->Health > 0.0f)) return;
  PayBounty(*character, "Character disarmed: ");
}

void DuelingGame::PublishUiTargets(std::vector<engine::Ref<ShotTarget>> targets) {
  // Kept until the next publication, so a listener may hold the payload beyond the dispatch.
  auto list = std::make_shared<ShotTargetList>();
  list->Targets = std::move(targets);
  // Storing the new list lets go of the previous one, so a plain pointer kept by a listener holds
  // until the next publication and no longer.
  LastPublishedTargets() = list;
  Raise(DuelEvents::UpdateShotTargets, list.get());
}

// Offers all zones of the current member, and those zones of items and extra items that may be
// shown. With no gang it still publishes, and the empty list tells listeners that there are no
// targets.
void DuelingGame::UpdateUiTargets() {
  std::vector<engine::Ref<ShotTarget>> targets;
  if (Gang* gang = CurrentGang()) {
    if (EnemyCharacterController* member = gang->CurrentMember())
      for (const auto& z : member->AvailableTargets()) targets.push_back(z);
    auto offered = [&](const ActorController& actor) {
      for (const auto& z : actor.AvailableTargets())
        if (z && z->Visibility != TargetVisibilityType::NeverShow) targets.push_back(z);
    };
    for (const auto& i : gang->Items)
      if (i) offered(*i);
    for (const auto& e : gang->ExtraItems)
      if (e) offered(*e);
  }
  PublishUiTargets(std::move(targets));
}

// --- GangFightDuelingGame ----------------------------------------------------------------------------------------

void GangFightDuelingGame::UpdateUiTargets() {
  std::vector<engine::Ref<ShotTarget>> targets;
  if (Gang* gang = CurrentGang()) {
    for (const auto& e : gang->ExtraItems)
      if (e)
        for (const auto& z : e->AvailableTargets()) targets.push_back(z);
    // A member already marked down or disarmed leaves the bar: its marker would only take a bullet that changes
    // nothing, and the markers do not say whose zone they are, so the player could not avoid it.
    for (const auto& m : gang->Members) {
      if (!m || m->IsMarkedToBeDisabled() || m->AvailableTargets().empty()) continue;
      const auto& zones = m->AvailableTargets();
      // The upper bound is the list's size, so 4 zones are drawn as 0 to 3; the empty test above
      // keeps the range from being empty. The draw is repeated at each publication, so a member's
      // marker can move to another zone whenever the targets are refreshed.
      targets.push_back(zones[engine::Random::Range(0, static_cast<int>(zones.size()))]);
    }
  }
  PublishUiTargets(std::move(targets));
}

// The same question to the rule as in the base version, but with the gang fight flag set. Here a
// switch that finds nobody does not start the shootout; only the rule's own answer does.
void GangFightDuelingGame::OnMemberNewlyDisabled(EnemyCharacterController& member) {
  Gang* gang = CurrentGang();
  const AimAfterDisabling next =
      DuelRules::AfterDisabling(true, gang->CurrentMemberIndex(), static_cast<int>(gang->Members.size()),
                                &member == gang->CurrentMember(), gang->NoMemberLeftAbleToFight());
  if (next == AimAfterDisabling::StartShootout) {
    ActivateShootoutState();
    return;
  }
  if (next == AimAfterDisabling::NextMember) gang->SwitchToNextMember();
  // Published even when the aim stays on the same member, because the one just disabled has to
  // leave the list.
  UpdateUiTargets();
}

}  // namespace Corvane::Dueling

// Registers the component under this name and gives three of its members names for the engine to
// reach them by.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::DuelingGame, "DuelingGame",
                          [](engine::TypeBuilder<Corvane::Dueling::DuelingGame>& t) {
                            using D = Corvane::Dueling::DuelingGame;
                            t.Field("PlayerSpawner", &D::PlayerSpawner)
                                .Field("EnemySpawners", &D::EnemySpawners)
                                .Field("CameraArrivalTimeLimit", &D::CameraArrivalTimeLimit);
                          });
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::GangFightDuelingGame, "GangFightDuelingGame",
                          [](engine::TypeBuilder<Corvane::Dueling::GangFightDuelingGame>& t) {
                            // Naming the base ties this type to the fields registered above, so
                            // they are not listed a second time.
                            t.Base<Corvane::Dueling::DuelingGame>();
                          });
