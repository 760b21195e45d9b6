#pragma once
namespace Corvane::Controlling::Core {
class IGame;
}

namespace Corvane::Controlling {

class GameModManagerUtility {
 public:
  // Kept for the framework's other game modes; the duel game switches scenes through its view states.
  static void SwitchToNextScene(Core::IGame* game, bool isChestRewardDirectGiveAwayReward, bool behaveAsPlayerVictory);
};

}  // namespace Corvane::Controlling
