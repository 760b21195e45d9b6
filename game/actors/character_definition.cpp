/*
 * Ties the three character kinds to their controllers and registers their data fields. The Create
 * overrides differ only in the controller type they ask the shared CreateController template for,
 * so instantiation and error reporting stay the same for all of them. The controller headers are
 * included because returning a derived pointer as ActorController needs the complete class.
 */
#include "game/actors/character_definition.h"

#include "engine/content/type_registry.h"
#include "game/actors/actor_definition_impl.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/weapon_definition.h"

namespace Corvane::Dueling {

ActorController* CharacterDefinition::Create(engine::Transform* target, engine::Transform* parent) const {
  // The type argument selects the component to fetch, while the string only names it for the error
  // line, so the two must be changed together.
  return CreateController<CharacterController>(target, parent, "CharacterController");
}

ActorController* EnemyCharacterDefinition::Create(engine::Transform* target, engine::Transform* parent) const {
  return CreateController<EnemyCharacterController>(target, parent, "EnemyCharacterController");
}

ActorController* PlayerCharacterDefinition::Create(engine::Transform* target, engine::Transform* parent) const {
  return CreateController<PlayerCharacterController>(target, parent, "PlayerCharacterController");
}

}  // namespace Corvane::Dueling

// Data assets refer to these values by the quoted names, so renaming one breaks the assets that
// use it.
ENGINE_REGISTER_ENUM(Corvane::Dueling::CharacterType, "CharacterType",
                     {{"Male", Corvane::Dueling::CharacterType::Male},
                      {"Female", Corvane::Dueling::CharacterType::Female},
                      {"Scarecrow", Corvane::Dueling::CharacterType::Scarecrow}});
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::CharacterDefinition, "CharacterDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::CharacterDefinition>& t) {
                             using D = Corvane::Dueling::CharacterDefinition;
                             // Base brings in the fields registered for ActorDefinition, so only
                             // the additions are listed here.
                             t.Base<Corvane::Dueling::ActorDefinition>()
                                 .Field("Type", &D::Type)
                                 .Field("IsDisarmable", &D::IsDisarmable)
                                 .Field("WeaponDefinition", &D::WeaponDefinition);
                           });
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::EnemyCharacterDefinition, "EnemyCharacterDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::EnemyCharacterDefinition>& t) {
                             // Enemies add no fields of their own; the separate registration lets
                             // an asset choose this class and, with it, its Create.
                             t.Base<Corvane::Dueling::CharacterDefinition>();
                           });
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::PlayerCharacterDefinition, "PlayerCharacterDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::PlayerCharacterDefinition>& t) {
                             t.Base<Corvane::Dueling::CharacterDefinition>();
                           });
