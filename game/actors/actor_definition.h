#pragma once
// Data asset of one kind of shootable actor, and the factory of its controller: Create instantiates Template at
// the target's pose and hands back the controller of the definition's own kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Corvane::Dueling {

class ActorController;

class ActorDefinition : public engine::Definition, public std::enable_shared_from_this<ActorDefinition> {
 public:
  int Id = 0;                              // kind of actor; enemy kill counters are kept per Id
  std::string Name;                        // display and log name
  float MaxHealth = 100.0f;                // full health of the kind, truncated to a whole number when read
  int BountyValue = 1;                     // coins for a kill or disarm, before the gang's multiplier
  float ArmorFactor = 1.0f;                // divisor of every shot's damage at this kind; must be above 0
  engine::TemplateRef Template;            // carries the controller of the definition's kind
  float ShootoutZoomFactorForWin = 1.0f;   // camera framing when this side wins the shootout
  float ShootoutZoomFactorForLose = 1.0f;  // the same when it loses

  // Instantiates Template at target's world pose (under parent when given, else at the scene root) and returns
  // its controller; props are initialised at once, characters only get their Definition (the caller creates the
  // gun and calls Initialize). Null, with an error line, when the template lacks the controller.
  virtual ActorController* Create(engine::Transform* target, engine::Transform* parent) const = 0;

  void Validate(std::vector<std::string>& problems) const override;

 protected:
  // Steps shared by every kind: instantiate, fetch the controller C, set its Definition.
  template <class C>
  C* CreateController(engine::Transform* target, engine::Transform* parent, const char* controllerType) const;
  engine::GameObject* InstantiateAt(engine::Transform* target, engine::Transform* parent) const;
  void ReportMissingController(const char* controllerType) const;
};

}  // namespace Corvane::Dueling
