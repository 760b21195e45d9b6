#pragma once
// Starts the remote configuration service when the game starts, fetches the current values once, activates them
// and lists them in the log. Other parts read single values by key (GetValue); the advert manager reads
// "RC_InterAdInterval".
//
// Threads: the service's dependency check runs on a worker thread. Its completion only hands the result over;
// this manager takes it on the main thread at the next frame (waiting a short while once, so a headless run
// takes it on the same frame every time) and acts on it only while it lives. Fetch completions are delivered on
// the main thread by the service's Poll.
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "game/services/remote_config_service.h"
#include "game/shell/manager.h"

class RemoteConfigManager : public Corvane::Manager<RemoteConfigManager> {
 public:
  using DependencyStatus = Corvane::Integration::DependencyStatus;
  using ConfigValue = Corvane::Integration::ConfigValue;

  static constexpr int MINIMUM_TIME_BETWEEN_ADS_SECONDS = 69;
  static constexpr int MINIMUM_LEVELS_BEFORE_INTERSTITIALS = 4;

  // Held for the keys their names belong to and not handed to the service, whose defaults map is empty. The
  // advert manager reads MinimumTimeBetweenAdsDefaultValue and MinimumLevelToCompleteForInterstitialAdsDefaultValue
  // when "RC_InterAdInterval" or "RC_InterAdStartLevel" has no usable value.
  int PushNotificationEnableAtLevelDefaultValue = 2;             // "RC_PushNtfEnableAtLevel"
  int MinimumLevelToCompleteForInterstitialAdsDefaultValue = MINIMUM_LEVELS_BEFORE_INTERSTITIALS;  // "RC_InterAdStartLevel"
  int MinimumTimeBetweenAdsDefaultValue = MINIMUM_TIME_BETWEEN_ADS_SECONDS;  // "RC_InterAdInterval", s
  int PushNotificationWindowStartHourDefaultValue = 10;          // "RC_PushNtfWindowStartHour"
  int PushNotificationWindowEndHourDefaultValue = 22;            // "RC_PushNtfWindowEndHour"
  int ContinueToNextLevelUntilThisLevelIndexDefaultValue = -1;   // a level-index limit

  // The service once its dependencies are known to be present; empty before and after a failed check.
  std::shared_ptr<Corvane::Integration::IRemoteConfigService> App;
  DependencyStatus dependencyStatus = DependencyStatus::Other;  // not updated
  bool isServiceInitialized = false;

  // The active value under `key`; none without a service or value.
  std::optional<ConfigValue> GetValue(const std::string& key) const;
  // "Current Keys:", then one line per key: four blanks, key, ": ", value. Secret values are not written.
  void DisplayAllKeys() const;
  // Tells the analytics service the current screen, and logs both names.
  void SetSceneName(const std::string& name, const std::string& className);

  void Start() override;
  void Update() override;

  // How long the first frame after the start waits for the dependency check before it looks again at later
  // frames (tests shorten it).
  static inline std::chrono::milliseconds FirstWaitForCheck{2000};

 private:
  void TakeDependencyResult(DependencyStatus status);
  void InitializeService();
  void FetchDataAsync();
  void FetchComplete(Corvane::Integration::FetchTaskEnd end);
  void OverwriteUsingRemoteValues();

  std::shared_ptr<Corvane::Integration::IRemoteConfigService> m_service;
  std::future<DependencyStatus> m_dependencyResult;
  bool m_waitedForCheck = false;
};
