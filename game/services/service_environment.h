#pragma once
// The deployment settings and the service backends of this run, installed once at start-up (the executable
// installs the local backends; tests install fakes). The service managers take their backends from here when
// they are created. Until something is installed every backend is empty and the managers' service calls do
// nothing, so a world built for a test of something else writes no service files.
#include <filesystem>
#include <functional>
#include <memory>

#include "game/services/ad_network.h"
#include "game/services/deployment_settings.h"
#include "game/services/remote_config_service.h"
#include "game/services/service_clients.h"

namespace Corvane::Integration {

struct ServiceBackends {
  std::shared_ptr<ISocialAppEventLog> Social;
  std::shared_ptr<IAnalyticsService> Analytics;
  std::shared_ptr<IEventReportService> EventReport;
  std::shared_ptr<IAttributionService> Attribution;
  std::shared_ptr<IRemoteConfigService> RemoteConfig;
  std::shared_ptr<IAdNetwork> AdNetwork;  // empty with "adNetwork": "none"
  std::shared_ptr<INotificationService> Notifications;
  std::shared_ptr<IAchievementService> Achievements;
};

class ServiceEnvironment {
 public:
  static void Install(DeploymentSettings settings, ServiceBackends backends);
  // Back to nothing installed (tests).
  static void Reset();

  static const DeploymentSettings& Settings();
  static const ServiceBackends& Backends();

  // How the internet is reached now; the local network backend and the advert manager ask. Reachable over the
  // local network unless a test says otherwise.
  static NetworkReachability Reachability();
  static void SetReachability(std::function<NetworkReachability()> source);

  // The local backends writing into `dataDir`/services, the remote configuration read from the settings' file
  // (else `dataDir`/remote_config.json), the advert network the settings choose.
  static ServiceBackends LocalBackends(const std::filesystem::path& dataDir, const DeploymentSettings& settings);
  static constexpr const char* SERVICES_FOLDER = "services";
};

}  // namespace Corvane::Integration
