/*
 * Registers the marker component by name, with no fields to set.
 */
#include "game/motion/player.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_COMPONENT(Player, "Player", [](engine::TypeBuilder<Player>&) {});
