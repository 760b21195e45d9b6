#pragma once
// The local backends of the outside services: each writes what the real service would have received to its own
// JSON-lines file in the services folder of the data folder, in the order the game sent it:
//   social_app_events.jsonl  {"call":"ActivateApp"} / {"call":"LogAppEvent","event":..,"valueToSum":..,"params":{..}}
//   analytics.jsonl          {"call":"LogEvent","event":..,"params":[{"name":..,"value":..}]} / SetCurrentScreen
//   event_report.jsonl       {"call":"ReportEvent","event":..,"params":{..}}, written when the buffer is sent,
//                            followed by {"call":"Flush","events":N}
//   attribution.jsonl        {"call":"TrackEvent","kind":"rewarded"|"interstitial"}: the token is not written
//   notifications.jsonl      {"call":"Schedule","fireTime":..,"title":..,"content":..,"index":..}
//   achievements.jsonl       ReportAchievementCompleted, ShowAchievementsUI, ShowLeaderboardUI, Authenticate
#include <filesystem>
#include <memory>

#include "game/services/json_lines_file.h"
#include "game/services/service_clients.h"

namespace Corvane::Integration {

class LocalSocialAppEventLog : public ISocialAppEventLog {
 public:
  explicit LocalSocialAppEventLog(const std::filesystem::path& dir) : m_file(dir / "social_app_events.jsonl") {}
  bool IsInitialized() const override { return m_initialized; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const ParameterMap& params) override;

 private:
  JsonLinesFile m_file;
  bool m_initialized = false;
};

class LocalAnalyticsService : public IAnalyticsService {
 public:
  explicit LocalAnalyticsService(const std::filesystem::path& dir) : m_file(dir / "analytics.jsonl") {}
  void LogEvent(const std::string& name, const std::vector<NamedParameter>& params) override;
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

 private:
  JsonLinesFile m_file;
};

// Buffered events that were never sent are written when the backend goes (at the end of the run).
class LocalEventReportService : public IEventReportService {
 public:
  explicit LocalEventReportService(const std::filesystem::path& dir) : m_file(dir / "event_report.jsonl") {}
  ~LocalEventReportService() override { Flush(); }
  void ReportEvent(const std::string& name, const ParameterMap& params) override;
  void Flush() override;

 private:
  JsonLinesFile m_file;
  std::vector<nlohmann::ordered_json> m_buffer;
};

class LocalAttributionService : public IAttributionService {
 public:
  explicit LocalAttributionService(const std::filesystem::path& dir) : m_file(dir / "attribution.jsonl") {}
  void TrackEvent(const std::string& token, const char* kind) override;

 private:
  JsonLinesFile m_file;
};

class LocalNotificationService : public INotificationService {
 public:
  explicit LocalNotificationService(const std::filesystem::path& dir) : m_file(dir / "notifications.jsonl") {}
  void Schedule(long long fireTime, const std::string& title, const std::string& content,
                int notificationIndex) override;

 private:
  JsonLinesFile m_file;
};

// The local player is always signed in.
class LocalAchievementService : public IAchievementService {
 public:
  explicit LocalAchievementService(const std::filesystem::path& dir) : m_file(dir / "achievements.jsonl") {}
  void ReportAchievementCompleted(const std::string& key) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(const std::string& leaderboardKey) override;
  bool Authenticate() override;

 private:
  JsonLinesFile m_file;
};

}  // namespace Corvane::Integration
