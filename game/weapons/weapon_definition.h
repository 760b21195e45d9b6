#pragma once
// Data asset of one gun. The player's current gun is stored by its Id, and two guns with the same Id count as
// the same gun, so Id (not the asset's own content id) is what progress and rewards compare.
#include <string>

#include "engine/content/definition.h"

namespace Corvane::Dueling {

class WeaponDefinition : public engine::Definition {
 public:
  std::string Id;    // stored as the player's current weapon; compared by the reward logic
  std::string Name;  // shown on the reward screens
  int Level = 1;
};

}  // namespace Corvane::Dueling
