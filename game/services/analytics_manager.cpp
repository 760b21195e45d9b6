/*
 * Sends the game's events to up to four service clients, taken from ServiceEnvironment when the
 * manager awakes. SendEvent serves the social and analytics clients; level starts and finishes
 * also go through ReportAndSend to the event report, and some advert events through
 * TrackAttribution. A missing client is skipped, and each call runs in its own Guarded, so an
 * exception from one client does not keep the event from the next.
 */
#include "game/services/analytics_manager.h"

#include <cmath>
#include <exception>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "game/services/service_environment.h"
#include "game/shell/constants.h"

namespace Corvane::Integration {
namespace {

using Events = Controlling::Core::Constants::AnalyticEvents;

constexpr const char* TEST_EVENT_LABEL = "Social network test event";

// Runs one service call; a throwing client is logged and does not stop the caller.
template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  } catch (...) {
    engine::Log::Error("A service client failed with an unknown error.");
  }
}

// Limits a number to the 32-bit range before the cast, since converting a double that does not fit
// the integer type is undefined. 3e9 gives 2147483647; NaN and both infinities give 0.
long long ClampToInt(double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 2147483647.0) return 2147483647;
  if (value < -2147483648.0) return -2147483648LL;
  return static_cast<long long>(value);
}

}  // namespace

std::string AnalyticsManager::GetLevelName(int levelNo) { return "Level" + std::to_string(levelNo); }

// Whole seconds for the report: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. A time that is not
// finite is reported as 0.
long long AnalyticsManager::ReportedSeconds(float playTime) {
  // nearbyint rounds in the default mode, to nearest with halves to even.
  return std::isfinite(playTime) ? ClampToInt(std::nearbyint(static_cast<double>(playTime))) : 0;
}

long long AnalyticsManager::ReportedPercent(float progress) {
  // Scaled in single precision as the progress is held, so 0.29 gives 29 and not 28.999...
  const float percent = progress * 100.0f;
  // Cut off, not rounded, so 0.999 is reported as 99 and 100 needs the full progress. Values above
  // 1 are not capped: 1.5 gives 150.
  return ClampToInt(std::trunc(static_cast<double>(percent)));
}

void AnalyticsManager::OnManagerAwake() {
  const ServiceBackends& backends = ServiceEnvironment::Backends();
  m_social = backends.Social;
  m_analytics = backends.Analytics;
  m_eventReport = backends.EventReport;
  m_attribution = backends.Attribution;
  // Only the activation below needs the social client, so this return comes after all four have
  // been taken.
  if (!m_social) return;
  Guarded([&] {
    if (m_social->IsInitialized()) {
      m_social->ActivateApp();
    } else {
      // The callback may run after this method has returned. It holds the client weakly, so a
      // callback stored in the client does not keep that client alive, and it has a Guarded of its
      // own because the outer one may be over by then.
      std::weak_ptr<ISocialAppEventLog> social = m_social;
      m_social->Init([social] {
        if (auto client = social.lock()) Guarded([&] { client->ActivateApp(); });
      });
    }
  });
}

void AnalyticsManager::SendEvent(const std::string& name) {
  engine::Log::Message("Analytic Event: " + name);
  if (m_social) Guarded([&] { m_social->LogAppEvent(name, std::nullopt, {}); });
  if (m_analytics) Guarded([&] { m_analytics->LogEvent(name, {}); });
}

// logString goes to the log only and valueToSum to the social client only. The parameters come
// twice because the two clients take different containers, a map and a list.
void AnalyticsManager::SendEvent(const std::string& name, const std::optional<std::string>& logString,
                                 std::optional<float> valueToSum, const ParameterMap& socialParams,
                                 const std::vector<NamedParameter>& analyticsParams) {
  engine::Log::Message(logString ? "Analytic Event: " + name + " (" + *logString + ")."
                                 : "Analytic Event: " + name + ".");
  if (m_social) Guarded([&] { m_social->LogAppEvent(name, valueToSum, socialParams); });
  if (m_analytics) Guarded([&] { m_analytics->LogEvent(name, analyticsParams); });
}

// Level 7 is sent as the text "Level7", in the log line and as the "Level" parameter of both
// clients.
void AnalyticsManager::SendLevelEvent(const char* name, int levelNo) {
  const std::string level = GetLevelName(levelNo);
  SendEvent(name, level, std::nullopt, {{"Level", level}}, {{"Level", level}});
}

void AnalyticsManager::ReportAndSend(const char* name, const ParameterMap& params) {
  if (!m_eventReport) return;
  Guarded([&] { m_eventReport->ReportEvent(name, params); });
  // Guarded apart from the report, so the flush is still tried when ReportEvent throws.
  Guarded([&] { m_eventReport->Flush(); });
}

void AnalyticsManager::SendLevelFinish(int levelNo, const char* result, float playTime, float progress) {
  ReportAndSend("level_finish", {{"level", static_cast<long long>(levelNo)},
                                 {"result", std::string(result)},
                                 {"time", ReportedSeconds(playTime)},
                                 {"progress", ReportedPercent(progress)}});
}

void AnalyticsManager::TrackAttribution(const std::optional<std::string>& token, const char* kind) {
  // The token is an optional setting; without one, only the attribution is left out and the event
  // still reaches the other clients.
  if (!token || !m_attribution) return;
  Guarded([&] { m_attribution->TrackEvent(*token, kind); });
}

void AnalyticsManager::SendLevelStartEvent(int levelNo) {
  SendLevelEvent(Events::LEVEL_STARTED_KEY, levelNo);
  ReportAndSend("level_start", {{"level", static_cast<long long>(levelNo)}});
}

void AnalyticsManager::SendLevelCompleteEvent(int levelNo, float levelPlayTime, float levelProgress) {
  const std::string level = GetLevelName(levelNo);
  // The social and analytics clients get two events for each completion, this one and the game's
  // own below, so counting both would count a level twice.
  SendEvent("fb_mobile_level_achieved", std::string(), std::nullopt, {{"fb_level", level}}, {{"fb_level", level}});
  SendLevelEvent(Events::LEVEL_COMPLETED_KEY, levelNo);
  SendLevelFinish(levelNo, "win", levelPlayTime, levelProgress);
}

void AnalyticsManager::SendLevelFailEvent(int levelNo, float levelPlayTime, float levelProgress) {
  SendLevelEvent(Events::LEVEL_FAILED_KEY, levelNo);
  SendLevelFinish(levelNo, "lose", levelPlayTime, levelProgress);
}

// A quit sends no "level_finish", so the event report sees a start without a matching end.
void AnalyticsManager::SendLevelQuitEvent(int levelNo) { SendLevelEvent(Events::LEVEL_QUIT_KEY, levelNo); }

void AnalyticsManager::SendRewardedTypeEvent(const std::string& rewardType, int levelNo) {
  const std::string level = GetLevelName(levelNo);
  // The reward type is itself the event name, so each type is counted as a separate event.
  SendEvent(rewardType, level, std::nullopt, {{"Level", level}}, {{"Level", level}});
}

void AnalyticsManager::SendRewardedAdDisplayedEvent() {
  SendEvent(Events::AD_REWARDED_SHOWED_KEY);
  TrackAttribution(ServiceEnvironment::Settings().RewardedToken, "rewarded");
}

void AnalyticsManager::SendRewardedAdClickedEvent() { SendEvent(Events::AD_REWARDED_CLICKED_KEY); }
void AnalyticsManager::SendRewardedAdDismissedEvent() { SendEvent(Events::AD_REWARDED_DISMISSED_KEY); }

void AnalyticsManager::SendShowInterstitialAdEvent() {
  SendEvent(Events::AD_INTERSTITIAL_SHOW_KEY);
  TrackAttribution(ServiceEnvironment::Settings().InterstitialToken, "interstitial");
}

void AnalyticsManager::SendShowInterstitalAdRequestEvent() { SendEvent(Events::AD_INTERSTITIAL_REQUEST_KEY); }

// The attribution service has no token of its own for a test; it is tried with the interstitial one.
void AnalyticsManager::SendTestEvent() {
  // The label appears in the log only; the clients get the event without parameters.
  SendEvent(Events::TEST_EVENT_KEY, TEST_EVENT_LABEL, std::nullopt, {}, {});
  TrackAttribution(ServiceEnvironment::Settings().InterstitialToken, "interstitial");
}

void AnalyticsManager::SendUserRespondedToLocalNotificationEvent(const std::string& notificationName,
                                                                 int notificationHour, int notificationMinute) {
  const ParameterValue hour = static_cast<long long>(notificationHour);
  const ParameterValue minute = static_cast<long long>(notificationMinute);
  // Both clients must get the same three parameters, so a change to one list belongs in the other
  // too.
  SendEvent(Events::USER_RESPONDED_TO_PUSH_NOTIFICATION, std::string(), std::nullopt,
            {{"Label", notificationName}, {"Hour", hour}, {"Minute", minute}},
            {{"Label", notificationName}, {"Hour", hour}, {"Minute", minute}});
}

}  // namespace Corvane::Integration

// No field is read from content, as the clients come from ServiceEnvironment.
ENGINE_REGISTER_COMPONENT(Corvane::Integration::AnalyticsManager, "AnalyticsManager",
                          [](engine::TypeBuilder<Corvane::Integration::AnalyticsManager>&) {});
