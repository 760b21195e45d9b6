#pragma once
// The parameters of the console's "make level" command: words of the form key:value, keys and values in any
// letter case. Parsing checks every value and stops at the first bad one with an error naming the key; nothing
// is done with the result yet.
#include <optional>
#include <string>
#include <vector>

#include "game/shell/game_level_kinds.h"

namespace Corvane::Controlling::Core::Debugging {

class GameLevelDefinitionMaker {
 public:
  // "id:current": the level being played, told apart from every real id (those are never negative).
  static constexpr int CURRENT_LEVEL_ID = -1;

  std::optional<int> Id;
  std::optional<int> CoinAmount;
  std::optional<GameLevelPassKind> Kind;
  std::optional<int> PlayerCount;
  std::optional<bool> DecorateCoins;
  std::optional<float> DistanceBetweenCoins;  // metres

  // Reads words[firstIndex..]. Throws engine::ArgumentException for an empty word, a known key without a value,
  // a value out of its form or bounds, and for a list without a level id.
  static GameLevelDefinitionMaker Parse(const std::vector<std::string>& words, int firstIndex);
};

}  // namespace Corvane::Controlling::Core::Debugging
