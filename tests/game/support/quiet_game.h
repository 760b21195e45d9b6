/*
 * Gives the IGame operations empty bodies and fixed answers and keeps no fields of its own, so no
 * call changes what a later one returns: after Pause(true), isPaused() is still false.
 */
#pragma once
// An IGame that answers every operation with nothing, for tests of the parts that drive a game: a fake overrides
// only what its test watches.
#include <string>

#include "game/shell/i_game.h"

namespace corvane_test {

// A fake that needs a setter and its getter to agree has to override both.
class QuietGame : public Corvane::Controlling::Core::IGame {
 public:
  using GameState = Corvane::Controlling::Core::GameState;

  engine::AssetRef<Corvane::Dueling::LevelParameters> LevelParameters() const override { return nullptr; }
  bool IsInitialized() const override { return false; }
  // Stays null even after SetActiveState, which drops its pointer.
  GameState* ActiveState() const override { return nullptr; }
  void SetActiveState(GameState*) override {}
  Corvane::Dueling::PlayerCharacterController* Player() const override { return nullptr; }
  void OnGameUpdate() override {}
  void OnGameLateUpdate() override {}
  // Keeps neither argument: LevelParameters() stays null, IsInitialized() stays false and the host
  // gets no call.
  void Initialize(engine::AssetRef<Corvane::Dueling::LevelParameters>, Corvane::Controlling::Core::IGameHost&) override {}
  void PrepareGame() override {}
  void ResetLevel() override {}
  void StartGame() override {}
  void StopAndAbort() override {}
  void RegisterPlayerShotTarget(Corvane::Dueling::ShotAimingData*) override {}
  Corvane::Controlling::Core::CameraParametersList GetCameraTarget(float, float) override { return {}; }
  void Pause(bool) override {}
  bool isPaused() const override { return false; }
  void PerformAction(const std::string&) override {}
  void EnableControls(bool) override {}
  bool IsControlsEnabled() const override { return false; }
  float GetPlayTime() const override { return 0; }
  float GetProgress() const override { return 0; }
  // Frees nothing, so the object outlives this call and its creator still ends its lifetime.
  void Destroy() override {}
};

}  // namespace corvane_test
