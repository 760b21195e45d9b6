#pragma once
// One call per thing the player does, for the outside analytics services. The service clients are not wired
// in yet: for now every operation records its call, in order, and nothing leaves the process. Callers already
// use the final operations, so wiring the services changes no caller. The record is also what tests read.
#include <functional>
#include <string>
#include <vector>

#include "game/framework/manager.h"

namespace Corvane::Integration {

// The level numbers are the player's (cumulative level index + 1).
struct AnalyticsCall {
  std::string Operation;   // name of the operation called, "SendLevelCompleteEvent"
  int LevelNo = 0;         // when the operation takes one
  float PlayTime = 0.0f;   // s; level complete and fail
  float Progress = 0.0f;   // 0..1; level complete and fail
  std::string Text;        // reward type or notification name
  int Hour = 0;            // notification response
  int Minute = 0;

  bool operator==(const AnalyticsCall&) const = default;
};

class AnalyticsManager : public Manager<AnalyticsManager> {
 public:
  // "Level" followed by the level number: level 7 is "Level7".
  static std::string GetLevelName(int levelNo);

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

  const std::vector<AnalyticsCall>& RecordedCalls() const { return m_recorded; }
  void ClearRecordedCalls() { m_recorded.clear(); }
  // Called with each call as it is recorded (tests that check what happened before and after a report).
  std::function<void(const AnalyticsCall&)> OnCallRecorded;

 private:
  void Record(AnalyticsCall call);

  std::vector<AnalyticsCall> m_recorded;
};

}  // namespace Corvane::Integration
