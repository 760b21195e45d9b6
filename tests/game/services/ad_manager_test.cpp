#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/progression/reward_system.h"
#include "game/services/analytics_manager.h"
#include "game/services/recording_services.h"
#include "game/services/remote_config_manager.h"
#include "game/services/service_environment.h"
#include "game/shell/constants.h"

namespace {

using Corvane::Controlling::Actions::IRewardAction;
using Corvane::Controlling::Actions::RewardSystem;
using Corvane::Controlling::Actions::RewardType;
using Corvane::Controlling::Core::Constants;
using Corvane::Integration::AdManager;
using Corvane::Integration::AnalyticsManager;
using Corvane::Integration::DeploymentSettings;
using Corvane::Integration::FakeAdNetwork;
using Corvane::Integration::NetworkReachability;
using Corvane::Integration::ServiceEnvironment;
using Lines = std::vector<std::string>;

constexpr float FRAME = 0.1f;

// Counts its runs rather than setting a flag, so a reward granted twice can be told from one
// granted once.
struct CountingAction : IRewardAction {
  int runs = 0;
  void Action() override { ++runs; }
};

// Complete advert settings with all values in the accepted form. Tests that need adverts off
// change one field of this result, so the cause of the silence is known. No interstitial token is
// set here.
DeploymentSettings AdvertSettings() {
  DeploymentSettings s;
  s.AdNetwork = "fake";
  s.AdSdkKey = std::string(86, 'k');
  s.InterstitialAdUnitId = "0123456789abcdef";
  s.RewardedAdUnitId = "fedcba9876543210";
  s.RewardedToken = "rw12ab";
  return s;
}

class AdManagerTest : public ::testing::Test {
 protected:
  // The clock and the listener's flags outlive a test, so a pause or a late game time left by the
  // previous one would otherwise carry over.
  AdManagerTest() : m_prefs(std::make_shared<engine::MemoryPreferenceStore>()) {
    engine::Time::Reset();
    engine::AudioListener::ResetGlobals();
  }
  // This body runs before the members are destroyed. The environment holds a callback that
  // captures the fixture, so it is cleared while the fixture is still whole.
  ~AdManagerTest() override {
    ServiceEnvironment::Reset();
    engine::AudioListener::ResetGlobals();
  }

  // The managers as the scene holds them, over the fake network (with `options`) and recording analytics.
  AdManager& Create(FakeAdNetwork::Options options = {}, DeploymentSettings settings = AdvertSettings()) {
    // The recording services go in first. Their backends are then copied, the advert network alone
    // is replaced, and the set is installed again, so analytics and attribution calls are still
    // recorded.
    m_services = corvane_test::RecordingServices::Install(settings);
    auto backends = ServiceEnvironment::Backends();
    // The callback reads the member at call time. A test can therefore change m_reachability in
    // mid-run, and the network and the environment both see the new state.
    m_network = std::make_shared<FakeAdNetwork>(options, [this] { return m_reachability; });
    backends.AdNetwork = m_network;
    ServiceEnvironment::Install(settings, backends);
    ServiceEnvironment::SetReachability([this] { return m_reachability; });
    m_world.MakeCurrent();
    m_world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    m_world.CreateGameObject("RewardSystem")->AddComponent<RewardSystem>();
    auto* ads = m_world.CreateGameObject("AdManager")->AddComponent<AdManager>();
    m_world.Step(FRAME);  // Start: the network starts and both placements load
    return *ads;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_world.Step(FRAME);
  }
  // Adding 0.5 before the cast rounds to the nearest frame. Without it, a quotient just below a
  // whole number would lose a frame: 2.8 s must give 28 frames, not 27.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

  engine::ScopedPrefs m_prefs;
  corvane_test::ServiceEnvironmentReset m_reset;
  std::shared_ptr<corvane_test::RecordingServices> m_services;
  std::shared_ptr<FakeAdNetwork> m_network;
  NetworkReachability m_reachability = NetworkReachability::ViaLocalNetwork;
  // Declared last and so destroyed first, while the preferences and the services its components
  // may use still exist.
  engine::World m_world;
};

TEST_F(AdManagerTest, WithTheNoneNetworkEveryCallIsEmpty) {
  DeploymentSettings settings = AdvertSettings();
  settings.AdNetwork = "none";
  corvane_test::RecordingServices::Install(settings);
  m_world.MakeCurrent();
  auto* ads = m_world.CreateGameObject("AdManager")->AddComponent<AdManager>();
  engine::LogCapture log;
  m_world.Step(FRAME);
  ads->ShowRewarded([] { ADD_FAILURE() << "no advert may earn a reward here"; });
  ads->ShowInterstitialAd();
  Frames(50);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(ads->IsInitialized);
  EXPECT_TRUE(ads->CanShowInterstitial());
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AdManagerTest, TheRewardedFlowGrantsOnceReportsAndRestoresTheSound) {
  // Loading takes 0.5 s and the test waits 0.6 s. The show takes 1 s and the later wait is 1.5 s,
  // so each stage has ended before it is checked.
  AdManager& ads = Create({.LoadSeconds = 0.5f, .ShowSeconds = 1.0f});
  engine::LogCapture log;
  RunFor(0.6f);
  EXPECT_EQ(log.Count("***** Rewarded Ad is loaded"), 1);
  EXPECT_EQ(log.Count("******* Interstitial ad loaded"), 1);
  auto action = std::make_shared<CountingAction>();
  m_services->Calls.clear();
  // The request enters through the reward system, not the advert manager. The sound must be paused
  // by the time the call returns, as no frame runs before the next check.
  RewardSystem::Instance()->SendItemUnlockRewardRequest(RewardType::ItemUnlock, action);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(action->runs, 0);  // nothing before the advert has earned it
  RunFor(1.5f);
  EXPECT_EQ(action->runs, 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(log.Count("***** Rewarded Ad is Dismissed"), 1);
  EXPECT_EQ(m_services->Of("analytics"), (Lines{"Ad_Rwd_Show []", "Ad_Rwd_Dismissed []"}));
  EXPECT_EQ(m_services->Of("attribution"), (Lines{"rewarded rw12ab"}));
  // The stored sound option was never touched.
  EXPECT_FALSE(engine::Prefs::Current().HasKey(Constants::Options::SOUND_ACTIVE_KEY));
  // A reward reported again for the same show grants nothing more.
  ads.OnRewardedAdReceivedReward("fedcba9876543210");
  EXPECT_EQ(action->runs, 1);
}

TEST_F(AdManagerTest, ARewardedRequestWithoutALoadedAdvertGrantsNothingAndKeepsTheSound) {
  // Five seconds of loading against a single elapsed frame guarantee that no advert is ready when
  // the request arrives.
  Create({.LoadSeconds = 5.0f});
  engine::LogCapture log;
  auto action = std::make_shared<CountingAction>();
  RewardSystem::Instance()->SendItemUnlockRewardRequest(RewardType::ItemUnlock, action);
  Frames(2);
  EXPECT_EQ(log.Count("****** Rewarded ad failed to display, error code : -24"), 1);
  EXPECT_EQ(action->runs, 0);
  EXPECT_FALSE(engine::AudioListener::pause());
}

// Muting pauses only a playing listener, and restoring undoes only that pause: sound switched off stays off, and
// nothing is written to the stored option either way.
TEST_F(AdManagerTest, MuteAndUnMuteTouchOnlyThePauseTheyMade) {
  AdManager& ads = Create();
  ads.Mute();
  EXPECT_TRUE(engine::AudioListener::pause());
  ads.UnMute();
  EXPECT_FALSE(engine::AudioListener::pause());
  ads.UnMute();  // a second restore has nothing to undo
  EXPECT_FALSE(engine::AudioListener::pause());

  // The pause is now set from outside the manager. Mute finds the listener already paused and has
  // nothing of its own to undo, so neither UnMute nor the failed-display callback may start the
  // sound again.
  engine::AudioListener::SetPause(true);  // the player's sound is off
  ads.Mute();
  ads.UnMute();
  EXPECT_TRUE(engine::AudioListener::pause());
  ads.OnInterstitialAdFailedToDisplay("0123456789abcdef", 3);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(engine::Prefs::Current().HasKey(Constants::Options::SOUND_ACTIVE_KEY));
}

// However long the network keeps failing, each placement asks again 3 s after each failure: no longer waits, no
// end to the retries, and never more than one request per placement in 3 s.
TEST_F(AdManagerTest, FailedLoadsAreRetriedEveryThreeSecondsWithoutLimit) {
  Create({.LoadSeconds = 0.0f, .Fill = false, .FailCode = 204});
  engine::LogCapture log;
  const int first = m_network->loadRequests();
  RunFor(30 * 60.0f);  // half an hour of failures
  // A failure is reported at the tick after its request, so a cycle is 3 s plus at most a frame or two.
  const int retries = (m_network->loadRequests() - first) / 2;
  EXPECT_GE(retries, static_cast<int>(30 * 60 / (AdManager::RETRY_SECONDS + 2 * FRAME)));
  EXPECT_LE(retries, static_cast<int>(30 * 60 / AdManager::RETRY_SECONDS));
  EXPECT_EQ(log.Count("****** Rewarded ad failed to load, error code : 204"), retries);
  EXPECT_EQ(log.Count("******* Interstitial ad failed to load, error code : 204"), retries);
  // The last minute asks as often as the first: the wait does not grow.
  const int before = m_network->loadRequests();
  RunFor(60.0f);
  EXPECT_GE(m_network->loadRequests() - before, 2 * static_cast<int>(60 / (AdManager::RETRY_SECONDS + 2 * FRAME)));
}

// Brackets the delay: nothing new at 2.8 s, one more request per placement by 3.2 s. The following
// retry is 6 s further on, so it cannot blur the count.
TEST_F(AdManagerTest, TheFirstRetryComesAfterThreeSeconds) {
  Create({.LoadSeconds = 0.0f, .Fill = false});
  const int first = m_network->loadRequests();
  RunFor(2.8f);
  EXPECT_EQ(m_network->loadRequests(), first);
  RunFor(0.4f);
  EXPECT_EQ(m_network->loadRequests(), first + 2);  // both placements once more
}

TEST_F(AdManagerTest, OfflineRetriesWaitForTheNetworkAndLoadWhenItReturns) {
  m_reachability = NetworkReachability::NotReachable;
  // Capturing starts before Create, because the offline failure can already be logged during its
  // first step.
  engine::LogCapture log;
  Create({.LoadSeconds = 0.0f});
  Frames(2);
  EXPECT_EQ(log.Count("******* Interstitial ad failed to load, error code : -1009"), 1);
  const int requests = m_network->loadRequests();
  RunFor(600.0f);  // ten minutes offline: no request at all
  EXPECT_EQ(m_network->loadRequests(), requests);
  // Three frames are far less than any retry delay, so the requests must come from the network's
  // return and not from a timer running out.
  m_reachability = NetworkReachability::ViaCarrierData;
  Frames(3);
  EXPECT_EQ(m_network->loadRequests(), requests + 2);
  EXPECT_EQ(log.Count("******* Interstitial ad loaded"), 1);
  EXPECT_EQ(log.Count("***** Rewarded Ad is loaded"), 1);
}

// The spacing follows "RC_InterAdInterval" as the remote configuration serves it; a value that is missing, not a
// whole number, negative or beyond a day falls back to the remote configuration manager's
// MinimumTimeBetweenAdsDefaultValue (69 s unless the scene sets another).
TEST_F(AdManagerTest, InterstitialSpacingFollowsTheRemoteInterval) {
  struct Case {
    const char* remote;  // the active value; null: none
    int interval;
    int fallback = RemoteConfigManager::MINIMUM_TIME_BETWEEN_ADS_SECONDS;  // the manager's field
  };
  char pattern[] = "/tmp/duel-ads-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  for (const Case& c : {Case{"69", 69}, Case{"45", 45}, Case{"0", 0}, Case{nullptr, 69}, Case{"-5", 69},
                        Case{"99999999999", 69}, Case{"86401", 69}, Case{"soon", 69},
                        Case{nullptr, 120, 120}, Case{"-5", 30, 30}, Case{"45", 45, 120}, Case{nullptr, 0, -7}}) {
    nlohmann::json values = nlohmann::json::object();
    if (c.remote) values["RC_InterAdInterval"] = c.remote;
    std::ofstream(dir / "active.json") << nlohmann::json{{"values", values}}.dump();
    engine::Time::Reset();
    AdManager& ads = Create();
    auto backends = ServiceEnvironment::Backends();
    backends.RemoteConfig = std::make_shared<Corvane::Integration::LocalRemoteConfigService>(dir / "none.json",
                                                                                             dir / "active.json");
    ServiceEnvironment::Install(AdvertSettings(), backends);
    auto* config = m_world.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    config->MinimumTimeBetweenAdsDefaultValue = c.fallback;
    m_world.Step(FRAME);
    EXPECT_EQ(ads.InterstitialIntervalSeconds(), c.interval) << (c.remote ? c.remote : "none");
    EXPECT_TRUE(ads.CheckTimerIsElapsed());
    const float now = engine::Time::GameTime();
    ads.SetInterstitialShowTime();
    EXPECT_FLOAT_EQ(ads.interstitialShowTime, now + c.interval);
    if (c.interval > 0) {
      EXPECT_FALSE(ads.CheckTimerIsElapsed());
      EXPECT_TRUE(ads.CanShowInterstitial());
    }
    m_world.DestroyImmediate(&ads.gameObject());
    m_world.DestroyImmediate(&config->gameObject());
    for (const char* name : {"AnalyticsManager", "RewardSystem"}) m_world.DestroyImmediate(m_world.Find(name));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(AdManagerTest, AtOneHundredSecondsAnIntervalOf69AllowsTheNextInterstitialJustAfter169) {
  AdManager& ads = Create({.LoadSeconds = 0.0f, .ShowSeconds = 0.0f});
  while (engine::Time::GameTime() < 100.0f - 1e-3f) m_world.Step(FRAME);
  ads.SetInterstitialShowTime();
  EXPECT_NEAR(ads.interstitialShowTime, 169.0f, 0.01f);
  while (engine::Time::GameTime() < ads.interstitialShowTime - 1e-3f) m_world.Step(FRAME);
  engine::LogCapture log;
  // Repeated steps of 0.1 add up with rounding errors, so the clock may stop on either side of the
  // limit. The check rules out just one thing: an elapsed timer at or before the limit.
  EXPECT_FALSE(ads.CheckTimerIsElapsed() && engine::Time::GameTime() <= ads.interstitialShowTime);
  ads.ShowInterstitialAd();
  Frames(1);
  EXPECT_FALSE(log.Contains("Interstitial ad dismissed"));  // too early: not shown
  Frames(1);
  ASSERT_TRUE(ads.CheckTimerIsElapsed());
  ads.ShowInterstitialAd();
  EXPECT_TRUE(engine::AudioListener::pause());
  Frames(2);
  EXPECT_EQ(log.Count("******* Interstitial ad dismissed"), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  // The dismissed advert has started a new spacing of 69 s. The tolerance of 0.2 s covers the two
  // frames run since it was shown.
  EXPECT_NEAR(ads.interstitialShowTime, engine::Time::GameTime() + 69.0f, 0.2f);
}

TEST_F(AdManagerTest, WithoutSettingsTheAdvertsStayOffEvenWithTheFakeNetwork) {
  DeploymentSettings settings = AdvertSettings();
  settings.AdSdkKey.reset();
  AdManager& ads = Create({}, settings);
  engine::LogCapture log;
  Frames(30);
  ads.ShowRewarded([] { ADD_FAILURE() << "no advert may earn a reward here"; });
  Frames(30);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(m_network->loadRequests(), 0);
}

}  // namespace
