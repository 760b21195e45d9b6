#pragma once
// The one place through which the game shows adverts: interstitials between levels, rewarded adverts that grant
// a reward, and a banner. It holds the placements, spaces interstitials by the remote interval, keeps the game
// quiet while an advert plays, and reacts to the network's events. With the "none" network every call into the
// network is empty; with "fake" the local network of ad_network.h answers.
//
// The account key and the placements are deployment settings, taken at creation and never logged. A placement
// without a valid setting stays off.
//
// Sound: an advert pauses the audio listener only when it is playing, and a restore undoes only a pause an
// advert made. The stored sound option is never written here.
//
// A failed load is retried 3 s of game time later, every time and without limit: one request per placement
// every 3 s at most, however long the network keeps failing. While the internet is unreachable no load is
// requested; a retry that is due waits for the network and runs as soon as it is back.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/ad_network.h"
#include "game/shell/manager.h"

namespace Corvane::Integration {

class AdManager : public Manager<AdManager>, public IAdNetworkListener {
 public:
  static constexpr float RETRY_SECONDS = 3.0f;
  // Remote intervals outside 0..MAX_INTERSTITIAL_INTERVAL are not used: a negative one would allow interstitials
  // back to back, a huge one would end them for good.
  static constexpr int MAX_INTERSTITIAL_INTERVAL = 24 * 60 * 60;  // s

  std::string sdkKey;                // from the settings
  std::string interstitialAdUnitID;  // from the settings; empty: no interstitials
  std::string rewardedAdUnitID;      // from the settings; empty: no rewarded adverts
  std::string bannerAdUnitID;        // from the settings; empty: no banner
  float interstitialShowTime = 0.0f; // game time (s) after which the next interstitial may show
  bool IsInitialized = false;
  bool DontShowAd = false;           // read by nothing
  float CurrentTime = 0.0f;          // game time (s), refreshed every frame
  bool isSoundActive = false;        // the listener was playing when an advert paused it

  bool CanShowInterstitial() const { return true; }

  void InitSdk();
  void InitAds();
  void InitRewardedAds();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  // Shows a loaded interstitial once the spacing timer has elapsed, unless adverts are removed, and reports it
  // shown.
  void ShowInterstitialAd();
  // Between two levels: an interstitial once the player has completed "RC_InterAdStartLevel" levels (without a
  // usable remote value, the remote configuration manager's MinimumLevelToCompleteForInterstitialAdsDefaultValue).
  void ShowInterstitialBetweenLevels(int completedLevels);
  int InterstitialStartLevel() const;
  // Returns at once; with a loaded rewarded advert it starts showing, and `onEarned` runs (once) when the
  // network reports the reward earned. A show that fails, or is dismissed unearned, never runs it.
  void ShowRewarded(std::function<void()> onEarned);
  // A rewarded advert is loaded and none is on screen: ShowRewarded would show one now.
  bool IsRewardedAdReady() const;
  // A rewarded show is on and has not earned its reward yet.
  bool IsRewardedAdShowing() const { return m_rewardPending; }
  void InitializeBannerAds();  // reads the remove-ads option only
  void HideBannerAd();
  bool CheckTimerIsElapsed() const;
  // Next allowed interstitial: now + InterstitialIntervalSeconds().
  void SetInterstitialShowTime();
  // "RC_InterAdInterval" as the remote configuration serves it; without a usable value the remote configuration
  // manager's MinimumTimeBetweenAdsDefaultValue (its default when there is no such manager).
  int InterstitialIntervalSeconds() const;
  static bool CheckInternetReachability();
  void Mute();
  void UnMute();
  void SwitchSceneAfterInterstitial();  // no scene switch follows an interstitial

  void OnInterstitialAdLoaded(const std::string& id) override;
  void OnInterstitialAdFailedToLoad(const std::string& id, int errorCode) override;
  void OnInterstitialAdFailedToDisplay(const std::string& id, int errorCode) override;
  void OnInterstitialAdDismissed(const std::string& id) override;
  void OnRewardedAdLoaded(const std::string& id) override;
  void OnRewardedAdFailedToLoad(const std::string& id, int errorCode) override;
  void OnRewardedAdFailedToDisplay(const std::string& id, int errorCode) override;
  void OnRewardedAdDisplayed(const std::string& id) override;
  void OnRewardedAdClicked(const std::string& id) override;
  void OnRewardedAdReceivedReward(const std::string& id) override;
  void OnRewardedAdDismissed(const std::string& id) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void OnManagerAwake() override;

 private:
  struct Retry {
    double Due = -1;  // game time of the next load; < 0: none waiting
  };
  bool NetworkReady() const { return m_network && m_network->IsInitialized(); }
  void ScheduleRetry(Retry& retry);
  void RunRetry(Retry& retry, void (AdManager::*load)());
  void RestoreSound();

  std::shared_ptr<IAdNetwork> m_network;
  Retry m_interstitialRetry, m_rewardedRetry;
  bool m_pausedByAdvert = false;
  bool m_rewardPending = false;  // a rewarded show is on; its reward has not been granted yet
  std::function<void()> m_onRewardEarned;  // of the show that is on
};

// A placeholder advert panel for the editor; no behaviour of its own.
class FakeAdButton : public engine::Component {
 public:
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Text> InfoText;
};

}  // namespace Corvane::Integration
