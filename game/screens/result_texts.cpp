/*
 * Builds the sentences of the result screens from plain numbers, with no state kept between calls,
 * so the same arguments give the same text.
 */
#include "game/screens/result_texts.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Dueling::CanvasControllers::ResultTexts {

std::string LevelSummary(int coinsEarned, float reputation, int reputationRequired, int wallet) {
  // Not-a-number and infinity read as 0, because converting them to int is undefined. A reputation
  // of 24.7 gives 24, and -3 gives 0.
  const int points = std::isfinite(reputation) ? static_cast<int>(std::floor(std::max(reputation, 0.0f))) : 0;
  return "Coins earned +$" + std::to_string(std::max(coinsEarned, 0)) + "   Reputation " + std::to_string(points) +
         " of " + std::to_string(std::max(reputationRequired, 0)) + "\nWallet $" + std::to_string(wallet);
}

std::string FailureReason(int standing, int members) {
  // Tested first: with no members, 0 standing would also pass the next test and be told as a gang
  // that drew.
  if (members <= 0) return "The time to aim ran out.";
  if (standing >= members)
    return members == 1 ? "Your opponent drew first: drag up and let go on a marker before the draw."
                        : "The gang drew first, none of them down: drag up and let go on a marker.";
  return std::to_string(standing) + " of " + std::to_string(members) +
         (standing == 1 ? " was" : " were") + " still standing when the gang drew: every one must fall.";
}

}  // namespace Corvane::Dueling::CanvasControllers::ResultTexts
