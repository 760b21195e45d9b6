#pragma once
// The contract between the framework (game manager, gameplay view, screens) and one concrete game. A game is a
// component implementing it on the level's template or one of its descendants. Calling order over its life:
// Initialize once after instantiation; OnGameUpdate / OnGameLateUpdate every frame while current; PrepareGame
// each time the gameplay view is entered; GetPlayTime and GetProgress when the level ends; ResetLevel from the
// failure screen; Destroy when the game manager replaces it.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/definition.h"

namespace Corvane::Dueling {
class LevelParameters;
class PlayerCharacterController;
class ShotAimingData;
}  // namespace Corvane::Dueling

namespace Corvane::Controlling::Core {

class CameraParameters;
class GameState;
class IGameHost;
// As the camera rig declares it: destinations are shared by pointer, so what callers change on them stays.
using CameraParametersList = std::vector<std::shared_ptr<CameraParameters>>;

class IGame {
 public:
  virtual ~IGame() = default;

  // Hazard: inside an implementing class this member hides the type of the same name; spell the type
  // Dueling::LevelParameters there.
  virtual engine::AssetRef<Dueling::LevelParameters> LevelParameters() const = 0;  // as given to Initialize
  virtual bool IsInitialized() const = 0;
  virtual GameState* ActiveState() const = 0;                          // none before the first Activate
  virtual void SetActiveState(GameState* state) = 0;                   // written only by GameState::Activate
  virtual Dueling::PlayerCharacterController* Player() const = 0;
  virtual void OnGameUpdate() = 0;
  virtual void OnGameLateUpdate() = 0;
  // The host stays valid for the game's life: it made the game and destroys it.
  virtual void Initialize(engine::AssetRef<Dueling::LevelParameters> levelParameters, IGameHost& host) = 0;
  virtual void PrepareGame() = 0;
  virtual void ResetLevel() = 0;
  virtual void StartGame() = 0;
  virtual void StopAndAbort() = 0;  // reserved; no caller
  // The shot record is shared by reference with the aiming bar and the weapon; valid for the call.
  virtual void RegisterPlayerShotTarget(Dueling::ShotAimingData* aimingData) = 0;
  virtual CameraParametersList GetCameraTarget(float playerHeightFactor, float gangHeightFactor) = 0;
  virtual void Pause(bool value) = 0;              // reserved; no caller
  virtual bool isPaused() const = 0;               // reserved; no caller
  virtual void PerformAction(const std::string& actionKey) = 0;  // reserved; no caller
  virtual void EnableControls(bool value) = 0;     // reserved; no caller
  virtual bool IsControlsEnabled() const = 0;      // reserved; no caller
  virtual float GetPlayTime() const = 0;           // seconds played in the current level
  virtual float GetProgress() const = 0;           // 0..1 share of the level's goal reached
  virtual void Destroy() = 0;                      // removes the game's listeners and objects
};

}  // namespace Corvane::Controlling::Core
