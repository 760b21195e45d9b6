#pragma once
// A progression a test hands to a scene in place of the game manager: no game, level `LevelNo`, no weapons. A
// component, so a scene holding it sees it go when it is destroyed.
#include "engine/core/component.h"
#include "game/shell/i_progression.h"

namespace corvane_test {

class StandInProgression : public engine::Component, public Corvane::Controlling::Core::IProgression {
 public:
  using Weapon = engine::AssetRef<Corvane::Dueling::WeaponDefinition>;

  int LevelNo = 7;
  int Prepared = 0;  // calls of either prepare

  Corvane::Controlling::Core::IGame* CurrentGame() const override { return nullptr; }
  void PrepareHighestUnfinishedLevel() override { ++Prepared; }
  void PrepareNextLevel() override { ++Prepared; }
  int GetCurrentLevelNo() const override { return LevelNo; }
  int GetReputationToPassCurrentLevel() const override { return 0; }
  float GetPlayerAccuracyMultiplierForCurrentLevel() const override { return 1.0f; }
  Weapon GetCurrentWeaponDefinition() const override { return nullptr; }
  bool IsThereWeaponToReward() const override { return false; }
  Weapon GetCurrentReward() const override { return nullptr; }
};

}  // namespace corvane_test
