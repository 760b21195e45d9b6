#pragma once
// Reports what the player does to the four outside services at once, so the rest of the game reports an event
// with one call and never talks to a service: the social network's app-event log, the analytics service, the
// event-report service (level start and finish, sent at once) and the attribution service (adverts shown).
//
// Every service call is guarded: a client that throws is logged as an error and the next service still gets
// the event, and nothing the caller does afterwards is stopped. A service without a backend is skipped.
// The attribution tokens are deployment settings; without them no attribution event is sent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/service_clients.h"
#include "game/shell/manager.h"

namespace Corvane::Integration {

enum class EventKeys { level = 0, skinUnlock = 1 };  // reserved; no report uses it

class AnalyticsManager : public Manager<AnalyticsManager> {
 public:
  // "Level" followed by the level number: level 7 is "Level7".
  static std::string GetLevelName(int levelNo);

  // Level numbers are the player's (cumulative level index + 1). Play times are seconds, progress 0..1.
  void SendLevelStartEvent(int levelNo);
  void SendLevelCompleteEvent(int levelNo, float levelPlayTime, float levelProgress);
  void SendLevelFailEvent(int levelNo, float levelPlayTime, float levelProgress);
  void SendLevelQuitEvent(int levelNo);
  void SendRewardedTypeEvent(const std::string& rewardType, int levelNo);
  void SendRewardedAdDisplayedEvent();
  void SendRewardedAdClickedEvent();
  void SendRewardedAdDismissedEvent();
  void SendShowInterstitialAdEvent();
  void SendShowInterstitalAdRequestEvent();
  void SendTestEvent();
  void SendUserRespondedToLocalNotificationEvent(const std::string& notificationName, int notificationHour,
                                                 int notificationMinute);

  // The play time as reported: whole seconds, halves to the even neighbour. Progress as reported: percent,
  // truncated toward zero. Values that are not finite report 0; values beyond the integer range are clamped.
  static long long ReportedSeconds(float playTime);
  static long long ReportedPercent(float progress);

 protected:
  void OnManagerAwake() override;

 private:
  void SendEvent(const std::string& name);
  // An absent `logString` leaves the parentheses out of the log line; an empty one keeps them.
  void SendEvent(const std::string& name, const std::optional<std::string>& logString,
                 std::optional<float> valueToSum, const ParameterMap& socialParams,
                 const std::vector<NamedParameter>& analyticsParams);
  void SendLevelEvent(const char* name, int levelNo);
  void ReportAndSend(const char* name, const ParameterMap& params);
  void SendLevelFinish(int levelNo, const char* result, float playTime, float progress);
  void TrackAttribution(const std::optional<std::string>& token, const char* kind);

  std::shared_ptr<ISocialAppEventLog> m_social;
  std::shared_ptr<IAnalyticsService> m_analytics;
  std::shared_ptr<IEventReportService> m_eventReport;
  std::shared_ptr<IAttributionService> m_attribution;
};

}  // namespace Corvane::Integration
