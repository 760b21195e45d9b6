#pragma once
// Data assets of character kinds. Create only sets the controller's Definition: the caller makes the gun and then
// calls the character's Initialize(weapon).
#include "game/actors/actor_definition.h"
#include "game/actors/character_type.h"

namespace Corvane::Dueling {

class WeaponDefinition;

class CharacterDefinition : public ActorDefinition {
 public:
  CharacterType Type = CharacterType::Male;           // an enemy's death sounds
  bool IsDisarmable = true;                           // the character can lose its gun
  engine::AssetRef<::Corvane::Dueling::WeaponDefinition> WeaponDefinition;  // an enemy's gun (the player's comes from the game manager)

  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class EnemyCharacterDefinition : public CharacterDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class PlayerCharacterDefinition : public CharacterDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

}  // namespace Corvane::Dueling
