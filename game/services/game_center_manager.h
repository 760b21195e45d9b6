#pragma once
// The platform's achievements and leaderboard service. The local backend records every call; the local player
// is always signed in.
#include <functional>
#include <memory>
#include <string>

#include "game/services/service_clients.h"
#include "game/shell/manager.h"

namespace Corvane::Integration {

class GameCenterManager : public Manager<GameCenterManager> {
 public:
  bool IsInitialized = false;  // set by nothing

  void ReportAchievementCompleted(const std::string& key);
  void ShowAchievementsUI();
  void ShowLeaderboardUI(const std::string& leaderboardKey);
  // Signs the player in; `callback` runs once that succeeded, so a caller waiting for it goes on.
  void Authenticate(std::function<void()> callback);

 protected:
  void OnManagerAwake() override;

 private:
  std::shared_ptr<IAchievementService> m_service;
};

}  // namespace Corvane::Integration
