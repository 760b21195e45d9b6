#pragma once
// Interfaces of the framework's vocabulary that no class of the duel game implements or calls. They keep the
// contract other game modes build on.
#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace Corvane::Controlling::Core {

class IPlayer;

class ICharacter {
 public:
  virtual ~ICharacter() = default;
  virtual engine::Transform* RootColliderContainer() const = 0;
  virtual IPlayer* Player() const = 0;
};

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  virtual ICharacter* CurrentCharacter() const = 0;
  virtual void StartDeath() = 0;
};

class ICameraAnimationController {
 public:
  virtual ~ICameraAnimationController() = default;
  virtual void StartControlling(ICharacter* character) = 0;
  virtual void StopControlling() = 0;
  virtual void Move() = 0;
  virtual void Stop() = 0;
  virtual void Die() = 0;
};

class ICameraAnimationControllerProvider {
 public:
  virtual ~ICameraAnimationControllerProvider() = default;
  virtual ICameraAnimationController* Provide() = 0;
  virtual engine::Vector3 ComputeHotPoint() = 0;
};

}  // namespace Corvane::Controlling::Core

namespace Corvane::Controlling {

class IGameModeManager {
 public:
  virtual ~IGameModeManager() = default;
  virtual bool IsGameOverStarted() const = 0;
  virtual void OnGameUpdate() = 0;
  virtual void OnGameLateUpdate() = 0;
  virtual void ShowTutorialCanvas() = 0;
};

}  // namespace Corvane::Controlling
