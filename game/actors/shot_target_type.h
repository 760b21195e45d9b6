#pragma once
// The vocabulary of a character's hit zones.
#include <cstdint>

namespace Corvane::Dueling {

enum class ShotTargetType : int32_t {
  None = 0,
  LeftLeg = 1,
  RightLeg = 2,
  Body = 3,
  LeftArm = 4,
  RightArm = 5,
  LeftHand = 6,
  RightHand = 7,
};

}  // namespace Corvane::Dueling
