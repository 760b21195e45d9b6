/*
 * Brings the remote configuration service up over one or more frames: Start asks for the
 * dependency check, Update collects the answer, and a good answer leads to a fetch, whose success
 * activates and lists the values. The check's answer crosses from the worker through a promise and
 * a future; the steps after it run on the main thread out of Update. The current screen name is
 * also passed on to analytics from here.
 */
#include "game/services/remote_config_manager.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/background_work.h"
#include "game/services/service_environment.h"
#include "game/shell/constants.h"

using Corvane::Integration::FetchFailureReason;
using Corvane::Integration::FetchTaskEnd;
using Corvane::Integration::LastFetchStatus;

namespace {

std::string UtcText(long long secondsSinceEpoch) {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  // gmtime_r returns null when the year does not fit the tm fields; the bare number is logged
  // then.
  if (!gmtime_r(&t, &tm)) return std::to_string(secondsSinceEpoch);
  // Time 0 gives "1970-01-01 00:00:00 UTC", 23 characters plus the terminator, so 32 leaves room
  // for longer years.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

}  // namespace

void RemoteConfigManager::Start() {
  m_service = Corvane::Integration::ServiceEnvironment::Backends().RemoteConfig;
  // Without a service the future stays invalid and Update does nothing.
  if (!m_service) return;
  // Shared because std::function needs a copyable callable and a promise can only be moved. The
  // callback's copy also keeps the promise alive if this manager is destroyed before the worker
  // answers.
  auto promise = std::make_shared<std::promise<DependencyStatus>>();
  m_dependencyResult = promise->get_future();
  // Runs on the worker: hands the result over and touches nothing else.
  m_service->CheckAndFixDependenciesAsync([promise](DependencyStatus status) { promise->set_value(status); });
}

void RemoteConfigManager::Update() {
  // Valid from Start until get() below empties the future, so the answer is handled once.
  if (m_dependencyResult.valid()) {
    // A check slower than the first wait is taken at a later frame (a real service may take seconds).
    const auto wait = m_waitedForCheck ? std::chrono::milliseconds(0) : FirstWaitForCheck;
    // In the browser the check has no thread of its own: it runs here, so this frame takes the result as it
    // takes a worker's (elsewhere nothing is waiting and this returns at once).
    if (!m_waitedForCheck) engine::RunPendingBackgroundWork();
    // Set before the wait, so only one frame can block. With the default of 2000 ms, a check that
    // takes 3 s holds the first frame for 2 s and is then picked up by a later frame's zero-length
    // wait.
    m_waitedForCheck = true;
    if (m_dependencyResult.wait_for(wait) == std::future_status::ready) TakeDependencyResult(m_dependencyResult.get());
  }
  // Comes after the check's result on purpose: the local backend queues its fetch completion at
  // once, so a fetch started just above is delivered within this same Update.
  if (m_service) m_service->Poll();
}

void RemoteConfigManager::TakeDependencyResult(DependencyStatus status) {
  if (status == DependencyStatus::Available) {
    // App must be set before InitializeService, which dereferences it.
    App = m_service;
    InitializeService();
  } else {
    engine::Log::Error(std::string("Could not resolve all remote configuration dependencies: ") +
                       Corvane::Integration::DependencyStatusName(status));
  }
}

void RemoteConfigManager::InitializeService() {
  App->SetDefaults({});
  engine::Log::Message("Remote Config configured and ready!");
  // Set before the fetch starts, so it says that the service can be used, not that fresh values
  // have arrived.
  isServiceInitialized = true;
  FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
  engine::Log::Message("Fetching data from the remote configuration service...");
  // Delivered by the service's Poll on the main thread; the handle reads empty once this manager is gone.
  engine::Ref<RemoteConfigManager> self = this;
  // An expiration of 0 makes the local backend read its file again instead of answering from its
  // cache.
  App->FetchAsync(0.0, [self](FetchTaskEnd end) {
    if (RemoteConfigManager* manager = self.Get()) manager->FetchComplete(end);
  });
}

void RemoteConfigManager::FetchComplete(FetchTaskEnd end) {
  // How the task ended is only logged. What happens next depends on the recorded status below, so
  // a completed task with a failed status still activates nothing.
  switch (end) {
    case FetchTaskEnd::Cancelled: engine::Log::Message("Fetch cancelled."); break;
    case FetchTaskEnd::Faulted: engine::Log::Message("Fetch encountered an error."); break;
    case FetchTaskEnd::Completed: engine::Log::Message("Fetch completed successfully!"); break;
  }
  const Corvane::Integration::FetchInfo info = App->Info();
  switch (info.Status) {
    case LastFetchStatus::Pending: engine::Log::Message("Latest fetch call still pending."); return;
    case LastFetchStatus::Failure:
      if (info.Reason == FetchFailureReason::Throttled)
        engine::Log::Message("Fetch throttled until " + UtcText(info.ThrottledEndTime));
      else if (info.Reason == FetchFailureReason::Error)
        engine::Log::Message("Fetch failed for an unexplained reason.");
      return;
    case LastFetchStatus::Success:
      // Must precede the two calls after it: until activation, lookups still return the previous
      // values.
      App->Activate();
      engine::Log::Message("Remote data loaded and ready (last fetch time " + UtcText(info.FetchTime) + ").");
      DisplayAllKeys();
      OverwriteUsingRemoteValues();
      return;
  }
}

void RemoteConfigManager::OverwriteUsingRemoteValues() {
  // The hook is the options' own; whatever it does must not undo the fetch that has just ended.
  engine::GuardedCall("applying remote configuration values",
                       [] { Corvane::Controlling::Core::Constants::Options::UpdateWithRemoteConfigValues(); });
}

// Asks m_service, not App, so values kept from an earlier run can be read while the dependency
// check is pending or after it has failed.
std::optional<RemoteConfigManager::ConfigValue> RemoteConfigManager::GetValue(const std::string& key) const {
  if (!m_service) return std::nullopt;
  return m_service->GetValue(key);
}

void RemoteConfigManager::DisplayAllKeys() const {
  engine::Log::Message("Current Keys:");
  if (!m_service) return;
  for (const std::string& key : m_service->Keys()) {
    std::optional<ConfigValue> value = m_service->GetValue(key);
    // A key without a value is listed with empty text, and a secret one is masked before the line
    // is built.
    const std::string text = !value ? "" : value->Secret ? "(secret)" : value->Text;
    engine::Log::Message("    " + key + ": " + text);
  }
}

void RemoteConfigManager::SetSceneName(const std::string& name, const std::string& className) {
  engine::Log::Message("Current screen: " + name + " (" + className + ")");
  if (auto analytics = Corvane::Integration::ServiceEnvironment::Backends().Analytics) {
    engine::GuardedCall("reporting the current screen", [&] { analytics->SetCurrentScreen(name, className); });
  }
}

// Registers the six default values only; App, the status fields and the wait flag are run-time
// state and stay out.
ENGINE_REGISTER_COMPONENT(RemoteConfigManager, "RemoteConfigManager", [](engine::TypeBuilder<RemoteConfigManager>& t) {
  using R = RemoteConfigManager;
  t.Field("PushNotificationEnableAtLevelDefaultValue", &R::PushNotificationEnableAtLevelDefaultValue)
      .Field("MinimumLevelToCompleteForInterstitialAdsDefaultValue",
             &R::MinimumLevelToCompleteForInterstitialAdsDefaultValue)
      .Field("MinimumTimeBetweenAdsDefaultValue", &R::MinimumTimeBetweenAdsDefaultValue)
      .Field("PushNotificationWindowStartHourDefaultValue", &R::PushNotificationWindowStartHourDefaultValue)
      .Field("PushNotificationWindowEndHourDefaultValue", &R::PushNotificationWindowEndHourDefaultValue)
      .Field("ContinueToNextLevelUntilThisLevelIndexDefaultValue",
             &R::ContinueToNextLevelUntilThisLevelIndexDefaultValue);
});
