/*
 * Copies the notification title and message plan out of the deployment settings and passes single
 * notifications on to the notification service. The service pointer is taken only when the
 * settings are complete, so it doubles as the on/off switch for scheduling.
 */
#include "game/services/notification_manager.h"

#include "engine/content/type_registry.h"
#include "engine/core/world.h"
#include "game/services/service_environment.h"

namespace Corvane::Integration {

void NotificationManager::OnManagerAwake() {
  const DeploymentSettings& settings = ServiceEnvironment::Settings();
  // The two settings are dereferenced below without a test of their own, so this check has to come
  // first. Returning here also leaves m_service null.
  if (!settings.NotificationsConfigured()) return;
  title = *settings.NotificationTitle;
  for (const auto& entry : *settings.NotificationMessages) Data.push_back({entry.Days, entry.Messages});
  m_service = ServiceEnvironment::Backends().Notifications;
}

void NotificationManager::RequestNotificationPermission(float delayInSeconds) {
  StartCoroutine(RequestNotificationPermissionCo(delayInSeconds));
}

engine::Coroutine NotificationManager::RequestNotificationPermissionCo(float) { co_return; }

bool NotificationManager::CanRequestNotificationPermission() const { return m_service != nullptr; }

void NotificationManager::CreateNotification(long long time, const std::string& notificationTitle,
                                             const std::string& content, int notificationIndex) {
  // With notifications off the request is dropped without a log line or an error to the caller.
  if (!m_service) return;
  engine::GuardedCall("scheduling a notification",
                       [&] { m_service->Schedule(time, notificationTitle, content, notificationIndex); });
}

}  // namespace Corvane::Integration

// Title and texts are settings of the deployment, not content.
ENGINE_REGISTER_COMPONENT(Corvane::Integration::NotificationManager, "NotificationManager",
                          [](engine::TypeBuilder<Corvane::Integration::NotificationManager>&) {});
