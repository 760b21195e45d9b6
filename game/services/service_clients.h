#pragma once
// The client interfaces of the outside services the game reports to. Only the managers of this folder call
// them. Each has a local backend (local_service_backends.h) that writes what it would send to a file, and tests
// put recording fakes in their place. Every call may throw: the managers guard each one.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Corvane::Integration {

// Parameter values keep their types: texts stay texts, whole numbers stay numbers.
using ParameterValue = std::variant<std::string, long long>;
// A parameter map in the order the parameters were added.
using ParameterMap = std::vector<std::pair<std::string, ParameterValue>>;
struct NamedParameter {
  std::string Name;
  ParameterValue Value;
};

// The social network's app-event log.
class ISocialAppEventLog {
 public:
  virtual ~ISocialAppEventLog() = default;
  virtual bool IsInitialized() const = 0;
  // `onInitComplete` runs once the client is ready (on the main thread).
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const ParameterMap& params) = 0;
};

// The analytics service: events with a list of named parameters, and the current screen.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void LogEvent(const std::string& name, const std::vector<NamedParameter>& params) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
};

// The event-report service: buffers events until asked to send them.
class IEventReportService {
 public:
  virtual ~IEventReportService() = default;
  virtual void ReportEvent(const std::string& name, const ParameterMap& params) = 0;
  virtual void Flush() = 0;
};

// The attribution service: events identified by a token. `kind` says which advert the token stands for, so a
// record of the event can be kept without writing the token down.
class IAttributionService {
 public:
  virtual ~IAttributionService() = default;
  virtual void TrackEvent(const std::string& token, const char* kind) = 0;
};

// Local notifications. `fireTime` is seconds since the epoch (UTC).
class INotificationService {
 public:
  virtual ~INotificationService() = default;
  virtual void Schedule(long long fireTime, const std::string& title, const std::string& content,
                        int notificationIndex) = 0;
};

// The platform's achievements and leaderboard service.
class IAchievementService {
 public:
  virtual ~IAchievementService() = default;
  virtual void ReportAchievementCompleted(const std::string& key) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardKey) = 0;
  // True when the local player is signed in.
  virtual bool Authenticate() = 0;
};

}  // namespace Corvane::Integration
