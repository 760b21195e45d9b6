/*
 * Registers the game asset type and its three fields with the engine's type registry under text
 * names.
 */
#include "game/shell/game_definition.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_DEFINITION(Corvane::Controlling::Core::GameDefinition, "GameDefinition",
                           [](engine::TypeBuilder<Corvane::Controlling::Core::GameDefinition>& t) {
                             using G = Corvane::Controlling::Core::GameDefinition;
                             // Each string is paired with a member pointer, so renaming a member
                             // does not change its registered name.
                             t.Field("Id", &G::Id).Field("Name", &G::Name).Field("TutorialLevelCount",
                                                                                 &G::TutorialLevelCount);
                           });
