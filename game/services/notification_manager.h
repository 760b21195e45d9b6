#pragma once
// Local notifications that would bring the player back after one or more days. The plan (Data) and the title
// are deployment settings; without valid ones notifications are off and Data is empty. CreateNotification hands
// one notification to the notification service, whose local backend records it. When to schedule, the
// permission request and the notification window are not decided yet: nothing here schedules by itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "game/services/service_clients.h"
#include "game/shell/manager.h"

namespace Corvane::Integration {

class NotificationManager : public Manager<NotificationManager> {
 public:
  struct NotificationData {
    int Days = 0;                       // after the player's last visit
    std::vector<std::string> Messages;  // alternative texts
  };

  std::string title;
  bool isNotificationEnabled = false;  // read and written by nothing
  std::vector<NotificationData> Data;  // filled at creation: days 1, 4, 7, 14 and 30

  // Starts RequestNotificationPermissionCo, which ends at its first step without asking the platform.
  void RequestNotificationPermission(float delayInSeconds);
  // True when notifications are configured for this deployment.
  bool CanRequestNotificationPermission() const;
  // `time` is seconds since the epoch (UTC). Nothing is scheduled while notifications are off.
  void CreateNotification(long long time, const std::string& title, const std::string& content,
                          int notificationIndex);

 protected:
  void OnManagerAwake() override;

 private:
  engine::Coroutine RequestNotificationPermissionCo(float delayInSeconds);
  std::shared_ptr<INotificationService> m_service;
};

}  // namespace Corvane::Integration
