/*
 * Runs the advert cycle from loading to showing to loading again. OnManagerAwake takes the
 * placements and the network, Start registers this object as listener and asks for the first
 * adverts, and Update ticks the network, whose events drive the rest. A show pauses the sound, and
 * a dismissal or failed display restores it; a dismissal also requests the next advert, while a
 * failed load sets a retry that Update runs. m_network stays null when adverts are not configured,
 * so every use of it is guarded. A rewarded show also holds a pending flag and a callback until it
 * is granted, fails or is dismissed.
 */
#include "game/services/ad_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/audio_listener.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/services/analytics_manager.h"
#include "game/services/remote_config_manager.h"
#include "game/services/service_environment.h"
#include "game/shell/constants.h"

namespace Corvane::Integration {
namespace {

using Controlling::Core::Constants;

// Without an analytics manager the event is dropped and the advert carries on.
void Report(void (AnalyticsManager::*send)()) {
  if (auto* analytics = AnalyticsManager::Instance())
    engine::GuardedCall("reporting an advert event", [&] { (analytics->*send)(); });
}

}  // namespace

void AdManager::OnManagerAwake() {
  const DeploymentSettings& settings = ServiceEnvironment::Settings();
  sdkKey = settings.AdSdkKey.value_or("");
  // A missing placement becomes an empty string, which the load and show methods take as switched
  // off.
  interstitialAdUnitID = settings.InterstitialAdUnitId.value_or("");
  rewardedAdUnitID = settings.RewardedAdUnitId.value_or("");
  bannerAdUnitID = settings.BannerAdUnitId.value_or("");
  if (settings.AdvertsConfigured()) m_network = ServiceEnvironment::Backends().AdNetwork;
  if (!IsInitialized) IsInitialized = true;
}

void AdManager::Start() {
  // The network has to be initialized first: the load requests below do nothing while NetworkReady
  // is false.
  InitSdk();
  InitAds();
  InitRewardedAds();
  InitializeBannerAds();
}

void AdManager::OnDestroy() {
  // The network is shared and can outlive this manager, so it must not keep the plain pointer to
  // it.
  if (m_network) m_network->SetListener(nullptr);
  // An advert still on screen will not report its dismissal here any more, so its pause is undone
  // now.
  RestoreSound();
}

void AdManager::InitSdk() {
  if (!m_network) return;
  // Registered before Initialize, so that an event raised by the initialization already finds its
  // listener.
  m_network->SetListener(this);
  m_network->Initialize(sdkKey);
}

void AdManager::InitAds() { LoadInterstitialAd(); }
void AdManager::InitRewardedAds() { LoadRewardedAd(); }

void AdManager::LoadInterstitialAd() {
  if (NetworkReady() && !interstitialAdUnitID.empty()) m_network->LoadInterstitial(interstitialAdUnitID);
}

void AdManager::LoadRewardedAd() {
  if (NetworkReady() && !rewardedAdUnitID.empty()) m_network->LoadRewarded(rewardedAdUnitID);
}

void AdManager::ShowInterstitialAd() {
  if (!NetworkReady() || interstitialAdUnitID.empty() || Constants::InAppPurchases::isAdsRemoved()) return;
  if (!CheckTimerIsElapsed() || !m_network->IsInterstitialReady(interstitialAdUnitID)) return;
  // Muted only after every check has passed, because the sound comes back through the events of a
  // show.
  Mute();
  m_network->ShowInterstitial(interstitialAdUnitID);
  Report(&AnalyticsManager::SendShowInterstitialAdEvent);
}

void AdManager::ShowRewarded(std::function<void()> onEarned) {
  if (!NetworkReady() || rewardedAdUnitID.empty()) return;
  if (m_network->IsRewardedReady(rewardedAdUnitID)) {
    // The flag, the callback and the pause are in place before the network is asked to show, so
    // its events find them set. When nothing is loaded, onEarned is not kept and will not run.
    m_rewardPending = true;
    m_onRewardEarned = std::move(onEarned);
    Mute();
  }
  // A rewarded advert that is not loaded is reported back as failed to display.
  m_network->ShowRewarded(rewardedAdUnitID);
}

bool AdManager::IsRewardedAdReady() const {
  return NetworkReady() && !rewardedAdUnitID.empty() && !m_rewardPending && m_network->IsRewardedReady(rewardedAdUnitID);
}

void AdManager::InitializeBannerAds() { (void)Constants::InAppPurchases::isAdsRemoved(); }

void AdManager::HideBannerAd() {
  if (NetworkReady() && !bannerAdUnitID.empty()) m_network->HideBanner(bannerAdUnitID);
}

// The comparison is strict: after a dismissal at 100 s with an interval of 60 s, an interstitial
// is still held back at 160 s and allowed just after. The time starts at 0, so the first one does
// not wait for an interval.
bool AdManager::CheckTimerIsElapsed() const { return engine::Time::GameTime() > interstitialShowTime; }

int AdManager::InterstitialIntervalSeconds() const {
  const RemoteConfigManager* config = RemoteConfigManager::Instance();
  std::optional<ConfigValue> value =
      config ? config->GetValue(Constants::RemoteConfig::INTERSTITIAL_AD_INTERVAL_KEY) : std::nullopt;
  std::optional<long long> seconds = value ? value->LongValue() : std::nullopt;
  // A remote value out of range is ignored, not clamped: 90000 is above 86400, so the fallback is
  // used.
  if (seconds && *seconds >= 0 && *seconds <= MAX_INTERSTITIAL_INTERVAL) return static_cast<int32_t>(*seconds);
  const int fallback =
      config ? config->MinimumTimeBetweenAdsDefaultValue : RemoteConfigManager::MINIMUM_TIME_BETWEEN_ADS_SECONDS;
  // The fallback is clamped instead, so -5 would give 0, meaning no wait.
  return std::clamp(fallback, 0, MAX_INTERSTITIAL_INTERVAL);
}

int AdManager::InterstitialStartLevel() const {
  const RemoteConfigManager* config = RemoteConfigManager::Instance();
  std::optional<ConfigValue> value =
      config ? config->GetValue(Constants::RemoteConfig::MINIMUM_PARKOUR_TO_SHOW_INTERSTITIAL_ADS_KEY) : std::nullopt;
  std::optional<long long> levels = value ? value->LongValue() : std::nullopt;
  // The upper bound also keeps the narrowing to int exact. Zero is accepted and lets interstitials
  // show from the start.
  if (levels && *levels >= 0 && *levels <= 1000000) return static_cast<int>(*levels);
  return config ? config->MinimumLevelToCompleteForInterstitialAdsDefaultValue
                : RemoteConfigManager::MINIMUM_LEVELS_BEFORE_INTERSTITIALS;
}

void AdManager::ShowInterstitialBetweenLevels(int completedLevels) {
  // With a start level of 3, two completed levels show nothing and three go on to
  // ShowInterstitialAd, which still applies its own timer and remove-ads checks.
  if (completedLevels >= InterstitialStartLevel()) ShowInterstitialAd();
}

void AdManager::SetInterstitialShowTime() {
  interstitialShowTime = engine::Time::GameTime() + static_cast<float>(InterstitialIntervalSeconds());
}

bool AdManager::CheckInternetReachability() {
  return ServiceEnvironment::Reachability() != NetworkReachability::NotReachable;
}

void AdManager::Mute() {
  // If an advert has already paused the listener, this returns early and leaves m_pausedByAdvert
  // set, so a single restore is enough for repeated calls.
  isSoundActive = !engine::AudioListener::pause();
  if (!isSoundActive) return;  // already quiet (sound off or paused by something else): nothing to undo later
  engine::AudioListener::SetPause(true);
  m_pausedByAdvert = true;
}

void AdManager::UnMute() { RestoreSound(); }

void AdManager::RestoreSound() {
  // The flag makes a repeated restore do nothing, so a pause made by something else in the
  // meantime is left alone.
  if (!m_pausedByAdvert) return;
  m_pausedByAdvert = false;
  engine::AudioListener::SetPause(false);
}

void AdManager::SwitchSceneAfterInterstitial() {}

void AdManager::ScheduleRetry(Retry& retry) {
  // A further failure overwrites the due time, so a placement has at most one retry waiting.
  retry.Due = engine::Time::GameTimeD() + RETRY_SECONDS;
}

void AdManager::RunRetry(Retry& retry, void (AdManager::*load)()) {
  if (retry.Due < 0 || engine::Time::GameTimeD() < retry.Due) return;
  if (!CheckInternetReachability()) return;  // due, and waits for the network; checked again every frame
  // Cleared before the load, so that a failure reported from within the call can set a new retry
  // without losing it. A load that failed at 10 s is due at 13 s; if the network returns only at
  // 20 s, it runs in the first frame after that.
  retry.Due = -1;
  (this->*load)();
}

void AdManager::Update() {
  CurrentTime = engine::Time::GameTime();
  // Events arrive inside this call, ahead of the retries, so a load that succeeds in this tick
  // cancels its waiting retry before it could run.
  if (m_network) m_network->Tick(engine::Time::GameTimeD());
  RunRetry(m_interstitialRetry, &AdManager::LoadInterstitialAd);
  RunRetry(m_rewardedRetry, &AdManager::LoadRewardedAd);
}

void AdManager::OnInterstitialAdLoaded(const std::string&) {
  engine::Log::Message("******* Interstitial ad loaded");
  // Drops a retry that is still waiting, as the placement now has its advert.
  m_interstitialRetry = Retry{};
}

void AdManager::OnInterstitialAdFailedToLoad(const std::string&, int errorCode) {
  engine::Log::Message("******* Interstitial ad failed to load, error code : " + std::to_string(errorCode));
  ScheduleRetry(m_interstitialRetry);
}

void AdManager::OnInterstitialAdFailedToDisplay(const std::string&, int errorCode) {
  engine::Log::Message("******* Interstitial ad failed to display, error code : " + std::to_string(errorCode));
  // The spacing timer is left as it was; only a dismissal moves it.
  RestoreSound();
}

void AdManager::OnInterstitialAdDismissed(const std::string&) {
  engine::Log::Message("******* Interstitial ad dismissed");
  UnMute();
  // The interval counts from the dismissal, so the length of the advert does not use it up.
  SetInterstitialShowTime();
  SwitchSceneAfterInterstitial();
  LoadInterstitialAd();  // the next one
}

void AdManager::OnRewardedAdLoaded(const std::string&) {
  engine::Log::Message("***** Rewarded Ad is loaded");
  m_rewardedRetry = Retry{};
}

void AdManager::OnRewardedAdFailedToLoad(const std::string&, int errorCode) {
  engine::Log::Message("****** Rewarded ad failed to load, error code : " + std::to_string(errorCode));
  ScheduleRetry(m_rewardedRetry);
}

void AdManager::OnRewardedAdFailedToDisplay(const std::string&, int errorCode) {
  engine::Log::Message("****** Rewarded ad failed to display, error code : " + std::to_string(errorCode));
  // The show is over unearned: with the flag down and the callback gone, a later reward event
  // grants nothing.
  m_rewardPending = false;
  m_onRewardEarned = nullptr;
  RestoreSound();
}

void AdManager::OnRewardedAdDisplayed(const std::string&) {
  Report(&AnalyticsManager::SendRewardedAdDisplayedEvent);
}

void AdManager::OnRewardedAdClicked(const std::string&) {
  Report(&AnalyticsManager::SendRewardedAdClickedEvent);
}

// One grant per show, however often the network reports the reward.
void AdManager::OnRewardedAdReceivedReward(const std::string&) {
  if (!m_rewardPending) return;
  m_rewardPending = false;
  // Taken out first: what the reward does may ask for the next advert.
  std::function<void()> onEarned = std::move(m_onRewardEarned);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  m_onRewardEarned = nullptr;
  if (onEarned) engine::GuardedCall("granting the reward of a rewarded advert", onEarned);
}

void AdManager::OnRewardedAdDismissed(const std::string&) {
  engine::Log::Message("***** Rewarded Ad is Dismissed");
  Report(&AnalyticsManager::SendRewardedAdDismissedEvent);
  // A rewarded advert also pushes back the next interstitial by a full interval.
  SetInterstitialShowTime();
  // The reward has to be reported before the dismissal; after this line OnRewardedAdReceivedReward
  // returns at once.
  m_rewardPending = false;
  m_onRewardEarned = nullptr;
  RestoreSound();
  LoadRewardedAd();  // the next one
}

}  // namespace Corvane::Integration

// The key and the placements are settings, not content: no field of these is read from a scene.
ENGINE_REGISTER_COMPONENT(Corvane::Integration::AdManager, "AdManager",
                          [](engine::TypeBuilder<Corvane::Integration::AdManager>&) {});
ENGINE_REGISTER_COMPONENT(Corvane::Integration::FakeAdButton, "FakeAdButton",
                          [](engine::TypeBuilder<Corvane::Integration::FakeAdButton>& t) {
                            t.Field("CloseButton", &Corvane::Integration::FakeAdButton::CloseButton)
                                .Field("InfoText", &Corvane::Integration::FakeAdButton::InfoText);
                          });
