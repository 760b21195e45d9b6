#pragma once
// What the result screens say of the level just played, apart from the components so the wording can be read
// and tested on its own.
#include <string>

namespace Corvane::Dueling::CanvasControllers::ResultTexts {

// The completed level's account: "Coins earned +$10   Reputation 24 of 20\nWallet $35". Negative coins read as
// none; the reputation is shown in whole points, rounded down, as the level bar counts it.
std::string LevelSummary(int coinsEarned, float reputation, int reputationRequired, int wallet);

// Why the duel was lost, from the gang's members still standing (alive and armed) when it drew and how many it
// had: the gang drew on nobody down, or some of it stood. Without members (a row of props) the player was too slow.
std::string FailureReason(int standing, int members);

// What the two ways on do.
inline constexpr const char* FAILURE_HINT =
    "CONTINUE: this duel again, the level's reputation kept.\nRETRY: the whole level from its start.";

}  // namespace Corvane::Dueling::CanvasControllers::ResultTexts
