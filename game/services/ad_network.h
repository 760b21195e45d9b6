#pragma once
// The advert network's client interface as the advert manager uses it, the events it reports back, and the local
// network that stands in for a real one ("fake" in the settings). With "none" there is no network at all and the
// advert manager's calls into it are empty.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "game/services/deployment_settings.h"

namespace Corvane::Integration {

// Events of the network, delivered on the main thread from Tick. `id` is the placement identifier.
class IAdNetworkListener {
 public:
  virtual ~IAdNetworkListener() = default;
  virtual void OnInterstitialAdLoaded(const std::string& id) = 0;
  virtual void OnInterstitialAdFailedToLoad(const std::string& id, int errorCode) = 0;
  virtual void OnInterstitialAdFailedToDisplay(const std::string& id, int errorCode) = 0;
  virtual void OnInterstitialAdDismissed(const std::string& id) = 0;
  virtual void OnRewardedAdLoaded(const std::string& id) = 0;
  virtual void OnRewardedAdFailedToLoad(const std::string& id, int errorCode) = 0;
  virtual void OnRewardedAdFailedToDisplay(const std::string& id, int errorCode) = 0;
  virtual void OnRewardedAdDisplayed(const std::string& id) = 0;
  virtual void OnRewardedAdClicked(const std::string& id) = 0;
  virtual void OnRewardedAdReceivedReward(const std::string& id) = 0;
  virtual void OnRewardedAdDismissed(const std::string& id) = 0;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void Initialize(const std::string& sdkKey) = 0;
  virtual bool IsInitialized() const = 0;
  // The listener must outlive its registration; the advert manager clears it when it goes.
  virtual void SetListener(IAdNetworkListener* listener) = 0;
  virtual void LoadInterstitial(const std::string& id) = 0;
  virtual bool IsInterstitialReady(const std::string& id) const = 0;
  virtual void ShowInterstitial(const std::string& id) = 0;
  virtual void LoadRewarded(const std::string& id) = 0;
  virtual bool IsRewardedReady(const std::string& id) const = 0;
  virtual void ShowRewarded(const std::string& id) = 0;
  virtual void ShowBanner(const std::string& id) = 0;
  virtual void HideBanner(const std::string& id) = 0;
  // Main thread, every frame, with the current game time (s): delivers the events that are due.
  virtual void Tick(double gameTime) = 0;
};

// How the platform reaches the internet.
enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

// The local advert network. A load fills (or fails with the configured code) `loadSeconds` after the request;
// while the internet is not reachable every load fails with NO_CONNECTION instead. A show of a loaded advert is
// displayed at the next tick and dismissed `showSeconds` later; a rewarded advert earns its reward just before
// the dismissal. Showing an advert that is not loaded fails to display with NOT_READY.
class FakeAdNetwork : public IAdNetwork {
 public:
  static constexpr int NO_CONNECTION = -1009;
  static constexpr int NOT_READY = -24;

  using Options = FakeAdNetworkOptions;
  FakeAdNetwork(Options options, std::function<NetworkReachability()> reachability);

  void Initialize(const std::string& sdkKey) override;
  bool IsInitialized() const override { return m_initialized; }
  void SetListener(IAdNetworkListener* listener) override { m_listener = listener; }
  void LoadInterstitial(const std::string& id) override { Load(id, false); }
  bool IsInterstitialReady(const std::string& id) const override { return IsLoaded(id); }
  void ShowInterstitial(const std::string& id) override { Show(id, false); }
  void LoadRewarded(const std::string& id) override { Load(id, true); }
  bool IsRewardedReady(const std::string& id) const override { return IsLoaded(id); }
  void ShowRewarded(const std::string& id) override { Show(id, true); }
  void ShowBanner(const std::string& id) override { m_banner = id; }
  void HideBanner(const std::string&) override { m_banner.clear(); }
  void Tick(double gameTime) override;

  Options& options() { return m_options; }
  const std::string& shownBanner() const { return m_banner; }
  int loadRequests() const { return m_loadRequests; }

 private:
  enum class Slot { Empty, Loading, Loaded, Showing };
  struct Due {
    double At;
    std::function<void(IAdNetworkListener*)> Deliver;
  };
  void Load(const std::string& id, bool rewarded);
  void Show(const std::string& id, bool rewarded);
  bool IsLoaded(const std::string& id) const;
  void Schedule(double delay, std::function<void(IAdNetworkListener*)> deliver);

  Options m_options;
  std::function<NetworkReachability()> m_reachability;
  IAdNetworkListener* m_listener = nullptr;
  bool m_initialized = false;
  double m_now = 0;
  std::map<std::string, Slot> m_slots;
  std::deque<Due> m_due;  // in the order scheduled; delivered when their time has come
  std::string m_banner;
  int m_loadRequests = 0;
};

}  // namespace Corvane::Integration
