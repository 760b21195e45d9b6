#pragma once
// What actors ask of the duel game that is running: the explosive keg marks and blasts the current gang and
// starts the shootout. DuelingGame implements it; the game manager's current game is asked first, and a stand-in
// (a developer scene, a test) can be installed when no duel game runs.
#include <vector>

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

  // The game manager's current game when it is a duel game; otherwise the installed stand-in; else null.
  static IRunningDuel* Current();
  // Installs (or, with null, removes) the stand-in; the caller keeps it alive while installed.
  static void SetStandIn(IRunningDuel* standIn);
};

}  // namespace Corvane::Dueling
