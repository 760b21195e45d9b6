/*
 * Keeps one process-wide set of settings, backends and an optional reachability source, which the
 * static methods replace and hand out. LocalBackends only builds a set from a data folder and the
 * settings; Backends() returns it once the caller has passed it to Install.
 */
#include "game/services/service_environment.h"

#include "game/services/local_service_backends.h"

namespace Corvane::Integration {
namespace {

struct State {
  DeploymentSettings Settings;
  ServiceBackends Backends;
  std::function<NetworkReachability()> Reachability;
};

State& Current() {
  // Built on the first call, so static initialisers in other files can already use it.
  static State state;
  return state;
}

}  // namespace

// Replaces settings and backends together; a reachability source set earlier stays in force.
void ServiceEnvironment::Install(DeploymentSettings settings, ServiceBackends backends) {
  Current().Settings = std::move(settings);
  Current().Backends = std::move(backends);
}

void ServiceEnvironment::Reset() {
  Current().Settings = {};
  Current().Backends = {};
  Current().Reachability = nullptr;
}

// A live reference: after the next Install or Reset it shows the new contents.
const DeploymentSettings& ServiceEnvironment::Settings() { return Current().Settings; }
const ServiceBackends& ServiceEnvironment::Backends() { return Current().Backends; }

NetworkReachability ServiceEnvironment::Reachability() {
  return Current().Reachability ? Current().Reachability() : NetworkReachability::ViaLocalNetwork;
}

void ServiceEnvironment::SetReachability(std::function<NetworkReachability()> source) {
  Current().Reachability = std::move(source);
}

ServiceBackends ServiceEnvironment::LocalBackends(const std::filesystem::path& dataDir,
                                                  const DeploymentSettings& settings) {
  const std::filesystem::path dir = dataDir / SERVICES_FOLDER;
  ServiceBackends b;
  b.Social = std::make_shared<LocalSocialAppEventLog>(dir);
  b.Analytics = std::make_shared<LocalAnalyticsService>(dir);
  b.EventReport = std::make_shared<LocalEventReportService>(dir);
  b.Attribution = std::make_shared<LocalAttributionService>(dir);
  b.RemoteConfig = std::make_shared<LocalRemoteConfigService>(
      settings.RemoteConfigFile.empty() ? dataDir / "remote_config.json" : settings.RemoteConfigFile,
      dir / "remote_config_active.json");
  // Any other value leaves AdNetwork null, so users must test it.
  if (settings.AdNetwork == "fake") {
    // The lambda asks at each call, so a source set after this network was created still counts.
    b.AdNetwork = std::make_shared<FakeAdNetwork>(settings.FakeAds, [] { return ServiceEnvironment::Reachability(); });
  }
  b.Notifications = std::make_shared<LocalNotificationService>(dir);
  b.Achievements = std::make_shared<LocalAchievementService>(dir);
  return b;
}

}  // namespace Corvane::Integration
