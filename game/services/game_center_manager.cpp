/*
 * Passes achievement, leaderboard and sign-in requests to the achievements backend taken from
 * ServiceEnvironment when the manager awakes; without a backend the requests do nothing.
 */
#include "game/services/game_center_manager.h"

#include "engine/content/type_registry.h"
#include "engine/core/world.h"
#include "game/services/service_environment.h"

namespace Corvane::Integration {

void GameCenterManager::OnManagerAwake() { m_service = ServiceEnvironment::Backends().Achievements; }

void GameCenterManager::ReportAchievementCompleted(const std::string& key) {
  if (m_service) engine::GuardedCall("reporting an achievement", [&] { m_service->ReportAchievementCompleted(key); });
}

void GameCenterManager::ShowAchievementsUI() {
  if (m_service) engine::GuardedCall("showing the achievements", [&] { m_service->ShowAchievementsUI(); });
}

void GameCenterManager::ShowLeaderboardUI(const std::string& leaderboardKey) {
  if (m_service)
    engine::GuardedCall("showing the leaderboard", [&] { m_service->ShowLeaderboardUI(leaderboardKey); });
}

// signedIn changes only when the backend returns its answer, so a missing backend or a refused
// sign-in leaves it false and the callback is not run; the caller gets no other notice. The
// callback runs outside the guarded call, before Authenticate returns.
void GameCenterManager::Authenticate(std::function<void()> callback) {
  bool signedIn = false;
  if (m_service) engine::GuardedCall("signing in to the achievements service", [&] { signedIn = m_service->Authenticate(); });
  if (signedIn && callback) callback();
}

}  // namespace Corvane::Integration

ENGINE_REGISTER_COMPONENT(Corvane::Integration::GameCenterManager, "GameCenterManager",
                          [](engine::TypeBuilder<Corvane::Integration::GameCenterManager>&) {});
