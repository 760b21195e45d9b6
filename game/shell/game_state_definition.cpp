/*
 * Registers the asset type that names a game state, with its single string field registered under
 * the text "Name".
 */
#include "game/shell/game_state_definition.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_DEFINITION(Corvane::Controlling::Core::GameStateDefinition, "GameStateDefinition",
                           [](engine::TypeBuilder<Corvane::Controlling::Core::GameStateDefinition>& t) {
                             t.Field("Name", &Corvane::Controlling::Core::GameStateDefinition::Name);
                           });
