/*
 * Turns each prop definition into a live controller and registers the definitions as content
 * types. A Create call fetches the controller of its kind and passes it, with the definition
 * itself, through InitializeCreated, so the caller receives a prop that is already set up. Two
 * macros write the repeated parts: one the Create bodies inside the namespace, the other the
 * registrations outside it.
 */
#include "game/actors/props/prop_definitions.h"

#include "engine/content/type_registry.h"
#include "game/actors/actor_definition_impl.h"
#include "game/actors/props/bird_controller.h"
#include "game/actors/props/bottle_controller.h"
#include "game/actors/props/cutout_guy_controller.h"
#include "game/actors/props/explosive_item_controller.h"
#include "game/actors/props/null_item_controller.h"
#include "game/actors/props/target_board_controller.h"
#include "game/actors/props/tin_controller.h"

namespace Corvane::Dueling {
namespace {
// C is the concrete controller type, so Initialize is looked up in that class and not in
// ActorController. A null controller is handed on as null, which callers of Create must be ready
// for.
template <class C>
ActorController* InitializeCreated(C* controller, const ActorDefinition& definition) {
  if (controller) controller->Initialize(definition);
  return controller;
}
}  // namespace

// #Controller turns the class name into text: the bottle's line passes "BottleController", the
// very name under which that component is registered, so the two must stay equal.
#define DUEL_PROP_CREATE(Definition, Controller)                                                               \
  ActorController* Definition::Create(engine::Transform* target, engine::Transform* parent) const {            \
    return InitializeCreated(CreateController<Controller>(target, parent, #Controller), *this);               \
  }
// Each line gives a body to a Create declared in the header; a definition class left out here
// would fail to link.
DUEL_PROP_CREATE(ItemDefinition, ItemController)
DUEL_PROP_CREATE(BottleDefinition, BottleController)
DUEL_PROP_CREATE(TinDefinition, TinController)
DUEL_PROP_CREATE(TargetBoardDefinition, TargetBoardController)
DUEL_PROP_CREATE(CutoutGuyDefinition, CutoutGuyController)
DUEL_PROP_CREATE(ExplosiveItemDefinition, ExplosiveItemController)
DUEL_PROP_CREATE(NullItemDefinition, NullItemController)
DUEL_PROP_CREATE(BirdDefinition, BirdController)
#undef DUEL_PROP_CREATE

}  // namespace Corvane::Dueling

// Takes bare class names and adds the namespace itself, while #Type keeps the registered name
// short, as in "BottleDefinition".
#define DUEL_PROP_DEFINITION(Type, BaseType)                                                                   \
  ENGINE_REGISTER_DEFINITION(Corvane::Dueling::Type, #Type,                                                    \
                           [](engine::TypeBuilder<Corvane::Dueling::Type>& t) { t.Base<Corvane::Dueling::BaseType>(); })
DUEL_PROP_DEFINITION(ItemDefinition, ActorDefinition)
DUEL_PROP_DEFINITION(BottleDefinition, ItemDefinition)
DUEL_PROP_DEFINITION(TinDefinition, ItemDefinition)
DUEL_PROP_DEFINITION(TargetBoardDefinition, ItemDefinition)
DUEL_PROP_DEFINITION(CutoutGuyDefinition, ItemDefinition)
DUEL_PROP_DEFINITION(ExplosiveItemDefinition, ItemDefinition)
DUEL_PROP_DEFINITION(NullItemDefinition, ActorDefinition)
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::BirdDefinition, "BirdDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::BirdDefinition>& t) {
                             // Written out in full because the macro above has no place for a
                             // field.
                             t.Base<Corvane::Dueling::ActorDefinition>().Field(
                                 "GroundHitEffectTemplate", &Corvane::Dueling::BirdDefinition::GroundHitEffectTemplate);
                           });
