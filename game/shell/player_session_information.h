#pragma once
// The record of one player's run. Part of the framework's vocabulary; the duel game does not fill it.
#include <optional>

namespace Corvane::Controlling {

class PlayerSessionInformation {
 public:
  std::optional<int> VictoryBeaconPlaceHolderPointer;
  std::optional<float> FinishTime;  // seconds
  int DeathCount = 0;
  float NullPlaceHolderSortHelper = 0.0f;
  int CoinTriggerHitCount = 0;

  int CoinGain() const { return CoinTriggerHitCount; }
};

}  // namespace Corvane::Controlling
