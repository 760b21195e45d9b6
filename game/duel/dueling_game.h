#pragma once
// The game of one level: a component on the level's game template, found by the game manager through IGame and
// initialised with the level's parameters. It owns the player's gunslinger, one Gang per gang of the level and the
// nine flow states, and it runs the flow: set-up, resets, states, scene objects and events. The rules of the duel
// (the aiming clocks, the shootout's triggers and end, the registration of the player's shots, the gang's answer,
// the performance rating, the bounty and the reputation) are a DuelRules it owns, and the damage of a shot is
// DamageRule's: each rule operation here reads the facts off the actors, asks the rules and does what they decide
// in the scene. The clocks and collected sums below are the rules' own numbers, shown under the game's names for
// the screens and the states.
//
// A level is a sequence of duels against the current gang at the current enemy spawner; gangs and spawners are
// taken in order and wrap around. After a duel the level fails (the player is down or disarmed), completes (the
// banked reputation reached the requirement) or brings up the next gang.
//
// Events listened to (registered at the end of Initialize, removed in Destroy, in this order):
//   "PlayerFirstInputEvent", "PlayerStartDragEvent", "RegisterPlayerShotEvent" (a ShotAimingData owned by a
//   shared pointer), "EndCountdownEvent", "ForceEndGameEvent", "StartLevelEvent", "ActorIsKilledEvent",
//   "ActorIsDisarmedEvent". Raised here: "UpdateShotTargetsEvent" (a ShotTargetList) and
//   "CurrentShotEndTimeEvent" (float, game time); the flow states raise the others.
//
// The three clocks hold CLOCK_NOT_RUNNING (the largest finite float) while they are not running.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/actors/running_duel.h"
#include "game/actors/shot_aiming_data.h"
#include "game/duel/duel_performance_type.h"
#include "game/duel/duel_rules.h"
#include "game/shell/i_game.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

class ApplicationScene;

namespace corvane::Dueling::GameState {
class DuelingGameLevelStartState;
class DuelingGameDuelPreparationState;
class DuelingGameCountdownState;
class DuelingGamePlayerInputState;
class DuelingGameShootoutState;
class DuelingGameEndOfDuelState;
class DuelingGameLevelCompleteState;
class DuelingGameLevelFailedState;
class DuelingGamePauseState;
}  // namespace corvane::Dueling::GameState

namespace Corvane::Dueling {

class BulletDefinition;
class EnemyCharacterController;
class Gang;
class PlayerCharacterController;

class DuelingGame : public engine::Component, public Controlling::Core::IGame, public IRunningDuel {
  // Declared before the fields that refer to its numbers, so that it exists when they are bound.
  DuelRules m_rules;

 public:
  using DuelPerformanceType = Dueling::DuelPerformanceType;
  using CameraParametersList = Controlling::Core::CameraParametersList;

  static constexpr float CLOCK_NOT_RUNNING = DuelRules::CLOCK_NOT_RUNNING;
  static constexpr float GROUND_RAY_DISTANCE = 10000.0f;
  static constexpr uint32_t GROUND_LAYER_MASK = 1536;  // layers 9 (ground) and 10 (environment)
  static constexpr int GROUND_LAYER = 9;

  // Content.
  engine::Ref<engine::Transform> PlayerSpawner;
  std::vector<engine::Ref<engine::Transform>> EnemySpawners;  // at least one
  // Seconds the duel preparation waits for the camera before it starts the countdown anyway (with a warning).
  float CameraArrivalTimeLimit = 4.0f;
  // The strip along the right edge that holds the aiming bar and its zone icons, in pixels of the 720 x 1280
  // reference canvas with a small gap; the duel framing keeps the gang out of it.
  float ControlsStripReferenceWidth = 258.0f;
  // Half a gang member's width with its health bar, world units, beyond its anchor's position.
  float GangMemberHalfWidth = 0.55f;

  // Duel and level state, read by the screens: the rules' numbers, read and written through these names.
  float& CollectedLevelReputation = m_rules.CollectedLevelReputation;
  float& CollectedDuelReputation = m_rules.CollectedDuelReputation;  // the player's Reputation during the shootout
  float& CollectedDuelBounty = m_rules.CollectedDuelBounty;
  int& CollectedLevelBounty = m_rules.CollectedLevelBounty;  // coins paid in the level so far
  float& AimingStartTime = m_rules.AimingStartTime;
  float& AimingDeadline = m_rules.AimingDeadline;
  float& EnemyGunDrawTime = m_rules.EnemyGunDrawTime;
  float& CurrentShotAimingStartTime = m_rules.CurrentShotAimingStartTime;
  float LevelStartTime = -1.0f;
  float LevelFinishTime = -2.0f;
  std::vector<engine::Ref<engine::Renderer>> GroundRenderers;  // the scene's renderers on layer 9

  // The nine flow states, made by Initialize.
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameLevelStartState> LevelStartState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameDuelPreparationState> DuelPreparationState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameCountdownState> CountdownState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGamePlayerInputState> PlayerInputState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameShootoutState> ShootoutState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameEndOfDuelState> EndOfDuelState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameLevelCompleteState> LevelCompleteState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGameLevelFailedState> LevelFailedState;
  std::unique_ptr<corvane::Dueling::GameState::DuelingGamePauseState> PauseState;

  DuelingGame();
  ~DuelingGame() override;

  // IGame.
  engine::AssetRef<Dueling::LevelParameters> LevelParameters() const override { return m_levelParameters; }
  bool IsInitialized() const override { return m_IsInitialized; }
  Controlling::Core::GameState* ActiveState() const override { return m_activeState; }
  void SetActiveState(Controlling::Core::GameState* state) override { m_activeState = state; }
  PlayerCharacterController* Player() const override;
  void OnGameUpdate() override;
  void OnGameLateUpdate() override {}
  // Validates the level first (gangs, spawners, the player, markers for every member and item) and creates
  // nothing when it is unfit: then it throws ArgumentException naming every problem, and the level refuses to be
  // prepared. "There are no gangs in the enemy list!" is one of those problems.
  void Initialize(engine::AssetRef<Dueling::LevelParameters> levelParameters,
                  Controlling::Core::IGameHost& host) override;
  void PrepareGame() override;
  void ResetLevel() override;
  void StartGame() override;
  void StopAndAbort() override {}
  void RegisterPlayerShotTarget(ShotAimingData* aimingData) override;
  CameraParametersList GetCameraTarget(float playerHeightFactor, float gangHeightFactor) override;
  void Pause(bool) override {}
  bool isPaused() const override { return false; }
  void PerformAction(const std::string&) override {}
  void EnableControls(bool) override {}
  bool IsControlsEnabled() const override { return false; }
  float GetPlayTime() const override { return LevelFinishTime - LevelStartTime; }
  float GetProgress() const override;
  void Destroy() override;

  // IRunningDuel (the explosive keg).
  std::vector<ActorController*> GetCurrentGangMembers() const override;
  std::vector<ActorController*> GetCurrentGangItems() const override;
  void ActivateShootoutState() override;

  // Level and duel.
  const std::vector<engine::Ref<Gang>>& Gangs() const { return m_gangs; }
  Gang* CurrentGang() const;
  EnemyCharacterController* CurrentGangMember() const;
  int CurrentGangIndex() const { return _currentGangIndex; }
  int CurrentSpawnerIndex() const { return _currentSpawnerIndex; }
  float RemainingAimingTime() const;
  float CurrentShotAimingRemainingTime() const;
  // Why the level could not be set up; empty when it was.
  const std::vector<std::string>& LevelProblems() const { return m_levelProblems; }
  // The problems that keep these parameters from being played in this game (no gangs, no spawner, ...), found
  // without creating anything. Marker counts need the gang templates and are checked when the gangs are built.
  std::vector<std::string> ValidateLevel(const Dueling::LevelParameters& level,
                                         const Controlling::Core::IGameHost& host) const;
  // The game manager that made this game; none before Initialize.
  Controlling::Core::IGameHost* Host() const { return m_host; }
  // The scene the host plays this game in; none before Initialize.
  ApplicationScene* Scene() const;

  void StartCountdown();
  void StartLevel();
  void ResetCurrentDuel();
  void SetTargetToNextGang();
  void ForceEndGame();
  void AddBounty(int value) { m_rules.AddBounty(value); }
  DuelRules& Rules() { return m_rules; }
  const DuelRules& Rules() const { return m_rules; }

  // Duel rules.
  void OnShotAimingStart();
  void UpdateEnemyGunDrawTime();
  void StartPlayersAimingTimer();
  static float GetDamageCoefficient(float proximity);
  static int GetDamage(const BulletDefinition* bulletDefinition, const ShotAimingData* aimingData);
  void OnRegisterPlayerShot(engine::Object* obj);
  void MakeTheGangTargetThePlayer();
  void MakeCurrentGangSetTargetsToKill();
  void MakeCurrentGangSetTargetsToMiss();
  void MakeCurrentGangSetTargetsOnPlayer();
  DuelPerformanceType ComputeDuelPerformance() const;
  // What the shootout's triggers read of the current duel; empty without a gang or a player.
  AimingFacts CurrentAimingFacts() const;
  // What the end of the shootout reads of the current duel; its defaults without a gang or a player.
  ShootoutFacts CurrentShootoutFacts() const;
  void OnActorKilled(engine::Object* obj);
  void OnCharacterDisarmed(engine::Object* obj);

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Publishes the current duel's shot targets ("UpdateShotTargetsEvent").
  virtual void UpdateUiTargets();
  // A registered shot has just turned `member` (of the current gang) from able to fight into marked dead or
  // marked to be disarmed.
  virtual void OnMemberNewlyDisabled(EnemyCharacterController& member);
  void PublishUiTargets(std::vector<engine::Ref<ShotTarget>> targets);

 private:
  void RegisterEventListeners();
  void UnregisterEventListeners();
  void Listen(bool on);
  void StopRunning();
  void ResetLevelCounters();
  void SnapToGround(engine::Transform& actor, const engine::Vector3& from) const;
  void PayBounty(const ActorController& actor, const char* what);
  void DestroyCreated();
  bool InAimingState() const;

  engine::AssetRef<Dueling::LevelParameters> m_levelParameters;
  engine::Ref<engine::Transform> m_framingAim;
  Controlling::Core::IGameHost* m_host = nullptr;
  bool m_IsInitialized = false;
  bool m_listening = false;
  std::vector<std::string> m_levelProblems;
  Controlling::Core::GameState* m_activeState = nullptr;
  engine::Ref<PlayerCharacterController> m_player;
  std::vector<engine::Ref<Gang>> m_gangs;
  int _currentGangIndex = 0;
  int _currentGangMemberIndex = 0;
  int _currentSpawnerIndex = 0;
};

// Every member is on the aiming bar at once (one random zone each) with the extra items; items are not offered.
class GangFightDuelingGame : public DuelingGame {
 protected:
  void UpdateUiTargets() override;
  void OnMemberNewlyDisabled(EnemyCharacterController& member) override;
};

}  // namespace Corvane::Dueling
