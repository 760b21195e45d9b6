/*
 * Creates an actor's game object from its definition and checks the definition's numbers.
 * InstantiateAt places a copy of the template at a target, and ReportMissingController logs the
 * case where the created object lacks the expected controller. Validate collects problems as text
 * and does not stop at the first.
 */
#include "game/actors/actor_definition.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/actor_controller.h"

namespace Corvane::Dueling {

engine::GameObject* ActorDefinition::InstantiateAt(engine::Transform* target, engine::Transform* parent) const {
  // The target's world takes precedence, so the actor appears in the same world as its spawn
  // point; the current world is used when there is no target.
  engine::World* world = target ? &target->world() : engine::World::Current();
  if (!world || !Template) {
    engine::Log::Error("Actor definition " + id() + " has no template to create");
    return nullptr;
  }
  // Without a target the object is created at the world origin, unrotated.
  engine::Vector3 position = target ? target->position() : engine::Vec3::Zero;
  engine::Quat rotation = target ? target->rotation() : engine::Quat(1, 0, 0, 0);
  return Template.Instantiate(*world, position, rotation, parent);
}

void ActorDefinition::ReportMissingController(const char* controllerType) const {
  engine::Log::Error("Template " + Template.id() + " of " + id() + " has no " + controllerType);
}

void ActorDefinition::Validate(std::vector<std::string>& problems) const {
  // Written as a negated comparison so that NaN is reported too; a test for ArmorFactor <= 0 would
  // let it through.
  if (!(ArmorFactor > 0.0f)) problems.push_back("ArmorFactor must be above 0 (it divides every shot's damage)");
  if (!(MaxHealth > 0.0f)) problems.push_back("MaxHealth must be above 0");
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_DEFINITION(Corvane::Dueling::ActorDefinition, "ActorDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::ActorDefinition>& t) {
                             using D = Corvane::Dueling::ActorDefinition;
                             t.Field("Id", &D::Id)
                                 .Field("Name", &D::Name)
                                 .Field("MaxHealth", &D::MaxHealth)
                                 .Field("BountyValue", &D::BountyValue)
                                 .Field("ArmorFactor", &D::ArmorFactor)
                                 .Field("Template", &D::Template)
                                 .Field("ShootoutZoomFactorForWin", &D::ShootoutZoomFactorForWin)
                                 .Field("ShootoutZoomFactorForLose", &D::ShootoutZoomFactorForLose);
                           });
