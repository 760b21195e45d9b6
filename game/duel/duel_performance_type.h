#pragma once
// How the player's planned shots of one duel rate, decided on marks at the start of the shootout.
#include <cstdint>

namespace Corvane::Dueling {

enum class DuelPerformanceType : int32_t {
  MissedAllShots = 0,                // "You Clumsy!"
  NothingSpecial = 1,                // no announcement
  Killed3GuysWithoutExplosives = 2,  // "Whoaaaa!!!"
  DoubleDamage = 3,                  // "Double Damage!"
  ShotAllFourItems = 4,              // "Sharpshooter!"
};

}  // namespace Corvane::Dueling
