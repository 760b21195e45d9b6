/*
 * Registers the gun asset type with the content system. Id must be present; without a Level the
 * gun stays at 1.
 */
#include "game/weapons/weapon_definition.h"

#include "engine/content/type_registry.h"

DUEL_REGISTER_DEFINITION(Corvane::Dueling::WeaponDefinition, "WeaponDefinition",
                         [](engine::TypeBuilder<Corvane::Dueling::WeaponDefinition>& t) {
                           using W = Corvane::Dueling::WeaponDefinition;
                           t.Field("Id", &W::Id).Required().Field("Name", &W::Name).Field("Level", &W::Level);
                         });
