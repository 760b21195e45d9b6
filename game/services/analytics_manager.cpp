#include "game/services/analytics_manager.h"

#include <utility>

#include "engine/content/type_registry.h"

namespace Corvane::Integration {

std::string AnalyticsManager::GetLevelName(int levelNo) { return "Level" + std::to_string(levelNo); }

void AnalyticsManager::Record(AnalyticsCall call) {
  m_recorded.push_back(std::move(call));
  if (OnCallRecorded) OnCallRecorded(m_recorded.back());
}

namespace {

AnalyticsCall Call(const char* operation, int levelNo = 0) {
  AnalyticsCall call;
  call.Operation = operation;
  call.LevelNo = levelNo;
  return call;
}

AnalyticsCall LevelEndCall(const char* operation, int levelNo, float playTime, float progress) {
  AnalyticsCall call = Call(operation, levelNo);
  call.PlayTime = playTime;
  call.Progress = progress;
  return call;
}

}  // namespace

void AnalyticsManager::SendLevelStartEvent(int levelNo) { Record(Call("SendLevelStartEvent", levelNo)); }

void AnalyticsManager::SendLevelCompleteEvent(int levelNo, float levelPlayTime, float levelProgress) {
  Record(LevelEndCall("SendLevelCompleteEvent", levelNo, levelPlayTime, levelProgress));
}

void AnalyticsManager::SendLevelFailEvent(int levelNo, float levelPlayTime, float levelProgress) {
  Record(LevelEndCall("SendLevelFailEvent", levelNo, levelPlayTime, levelProgress));
}

void AnalyticsManager::SendLevelQuitEvent(int levelNo) { Record(Call("SendLevelQuitEvent", levelNo)); }

void AnalyticsManager::SendRewardedTypeEvent(const std::string& rewardType, int levelNo) {
  AnalyticsCall call = Call("SendRewardedTypeEvent", levelNo);
  call.Text = rewardType;
  Record(std::move(call));
}

void AnalyticsManager::SendRewardedAdDisplayedEvent() { Record(Call("SendRewardedAdDisplayedEvent")); }
void AnalyticsManager::SendRewardedAdClickedEvent() { Record(Call("SendRewardedAdClickedEvent")); }
void AnalyticsManager::SendRewardedAdDismissedEvent() { Record(Call("SendRewardedAdDismissedEvent")); }
void AnalyticsManager::SendShowInterstitialAdEvent() { Record(Call("SendShowInterstitialAdEvent")); }
void AnalyticsManager::SendShowInterstitalAdRequestEvent() { Record(Call("SendShowInterstitalAdRequestEvent")); }
void AnalyticsManager::SendTestEvent() { Record(Call("SendTestEvent")); }

void AnalyticsManager::SendUserRespondedToLocalNotificationEvent(const std::string& notificationName,
                                                                 int notificationHour, int notificationMinute) {
  AnalyticsCall call = Call("SendUserRespondedToLocalNotificationEvent");
  call.Text = notificationName;
  call.Hour = notificationHour;
  call.Minute = notificationMinute;
  Record(std::move(call));
}

}  // namespace Corvane::Integration

DUEL_REGISTER_COMPONENT(Corvane::Integration::AnalyticsManager, "AnalyticsManager",
                        [](engine::TypeBuilder<Corvane::Integration::AnalyticsManager>&) {});
