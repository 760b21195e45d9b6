/*
 * Registers the marker under its name, with no fields to set.
 */
#include "game/motion/player.h"

#include "engine/content/type_registry.h"

DUEL_REGISTER_COMPONENT(Player, "Player", [](engine::TypeBuilder<Player>&) {});
