#pragma once
// Chooses an enemy's death and hit sounds.
#include <cstdint>

namespace Corvane::Dueling {

enum class CharacterType : int32_t {
  Male = 0,
  Female = 1,
  Scarecrow = 2,
};

}  // namespace Corvane::Dueling
