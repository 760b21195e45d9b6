/*
 * Registers the level marker component under the name "GameLevel", with its one object reference,
 * StartProvider, as a named field.
 */
#include "game/shell/game_level.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::GameLevel, "GameLevel",
                          [](engine::TypeBuilder<Corvane::Controlling::GameLevel>& t) {
                            t.Field("StartProvider", &Corvane::Controlling::GameLevel::StartProvider);
                          });
