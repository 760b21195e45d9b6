#pragma once
// What actors ask of the duel game that is running: the explosive keg marks and blasts the current gang and
// starts the shootout. DuelingGame implements it and says when it runs; a stand-in (a developer scene, a test)
// can be installed for when no duel game runs.
#include <vector>

namespace engine {
class Component;
}

namespace Corvane::Dueling {

class ActorController;

class IRunningDuel {
 public:
  virtual ~IRunningDuel() = default;

  // Members of the current gang, in position order (enemy characters).
  virtual std::vector<ActorController*> GetCurrentGangMembers() const = 0;
  // Items of the current gang, in order (not the extra items such as birds, not scenery).
  virtual std::vector<ActorController*> GetCurrentGangItems() const = 0;
  // Activates the shootout state at once.
  virtual void ActivateShootoutState() = 0;

  // The running duel game; otherwise the installed stand-in; else null.
  static IRunningDuel* Current();
  // The duel game says it runs (from its Initialize to its Destroy) or, with nulls, that it stopped. `owner` is
  // its component: once that object is gone the duel reads as not running.
  static void SetRunning(IRunningDuel* duel, engine::Component* owner);
  // Installs (or, with null, removes) the stand-in; the caller keeps it alive while installed.
  static void SetStandIn(IRunningDuel* standIn);
};

}  // namespace Corvane::Dueling
