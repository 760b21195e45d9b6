/*
 * Registers the component and lets scene data set its button reference.
 */
#include "game/motion/player_input_handler.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(PlayerInputHandler, "PlayerInputHandler", [](engine::TypeBuilder<PlayerInputHandler>& t) {
  t.Field("ShootButton", &PlayerInputHandler::ShootButton);
});
