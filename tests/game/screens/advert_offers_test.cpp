// The result screens' offers paid by a rewarded advert, in the shipped game scene over the local advert network:
// the failure screen's continue, the success screen's multiplied reward, and the interstitial between levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/actors/player_character_controller.h"
#include "game/duel/dueling_game.h"
#include "game/duel/states/dueling_game_states.h"
#include "game/progress/player_progress.h"
#include "game/screens/level_failed_canvas_controller.h"
#include "game/screens/level_success_canvas_controller.h"
#include "game/services/ad_network.h"
#include "game/services/recording_services.h"
#include "game/services/service_environment.h"
#include "game/shell/constants.h"
#include "game/shell/event_manager.h"
#include "tests/game/screens/menu_scene_fixture.h"

using namespace Corvane::Dueling;
using namespace Corvane::Dueling::CanvasControllers;
using Corvane::Controlling::Core::Constants;
using Corvane::Integration::DeploymentSettings;
using Corvane::Integration::FakeAdNetwork;
using Corvane::Integration::ServiceEnvironment;
using GameStatePtr = Corvane::Controlling::Core::GameState*;

namespace {

constexpr const char* SUCCESS = "LevelSuccess/SuccessCanvas/Panel/";
constexpr const char* FAILURE = "LevelFailed/FailureCanvas/Panel/";
constexpr float SHOW_SECONDS = 2.0f;

class AdvertOffers : public corvane_test::MenuScene {
 protected:
  // The scene starts over the local advert network with `options`; every advert loads in half a second.
  void Start(FakeAdNetwork::Options options) {
    DeploymentSettings settings;
    settings.AdNetwork = "fake";
    settings.AdSdkKey = std::string(86, 'k');
    settings.InterstitialAdUnitId = "0123456789abcdef";
    settings.RewardedAdUnitId = "fedcba9876543210";
    settings.RewardedToken = "rw12ab";
    settings.InterstitialToken = "in34cd";
    services = corvane_test::RecordingServices::Install(settings);
    auto backends = ServiceEnvironment::Backends();
    backends.AdNetwork = std::make_shared<FakeAdNetwork>(options, nullptr);
    ServiceEnvironment::Install(settings, backends);
    MenuScene::SetUp();
  }
  void SetUp() override {}
  void Play() {
    Press("MainMenu/MainMenuCanvas/Panel/PlayButton");
    ASSERT_TRUE(StepUntilView("Gameplay"));
    services->Calls.clear();
  }
  DuelingGame* Game() const { return dynamic_cast<DuelingGame*>(Manager().CurrentGame()); }
  void StepSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  int Count(const std::string& call) const {
    const auto calls = services->Of("analytics");
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // The level lost in its first duel, the failure screen shown.
  void Lose() {
    Play();
    Corvane::Core::EventManager::Instance()->DispatchEvent(PlayerProgress::EVENT_START_LEVEL);
    Enter("LevelFailed");
    Game()->Player()->Health = 0.0f;
  }
  // The level won having paid `bounty` coins, the success screen shown.
  void Win(int bounty) {
    Play();
    Game()->CollectedLevelBounty = bounty;
    Enter("LevelSuccess");
    Step(80);
  }
  bool OfferShown() const { return IsShown(std::string(SUCCESS) + "MultipliedRewardButton"); }

  corvane_test::ServiceEnvironmentReset reset;
  std::shared_ptr<corvane_test::RecordingServices> services;
};

TEST_F(AdvertOffers, ContinueAfterAFailureWaitsForTheRewardedAdvertToEarnIt) {
  Start({.LoadSeconds = 0.5f, .ShowSeconds = SHOW_SECONDS});
  Lose();
  auto* screen = Screen<LevelFailedCanvasController>();
  Press(std::string(FAILURE) + "ContinueButton");
  EXPECT_EQ(CurrentView(), "LevelFailed") << "the advert plays first";
  EXPECT_TRUE(screen->IsWaitingForAdvert());
  Step();
  Press(std::string(FAILURE) + "ContinueButton");  // a second press while it plays asks for nothing
  StepSeconds(SHOW_SECONDS - 0.2f);
  EXPECT_EQ(CurrentView(), "LevelFailed");
  EXPECT_EQ(Count("Ad_Rwd_Show []"), 1);
  StepSeconds(0.4f);
  EXPECT_EQ(CurrentView(), "Gameplay");
  EXPECT_EQ(Game()->ActiveState(), static_cast<GameStatePtr>(Game()->PlayerInputState.get()));
  EXPECT_EQ(Game()->Player()->Health, static_cast<float>(Game()->Player()->FullHealth()));
  EXPECT_EQ(Count("Ad_Rwd_Dismissed []"), 1);
  EXPECT_EQ(services->Of("attribution"), std::vector<std::string>{"rewarded rw12ab"});
}

// Without a loaded advert, or with adverts removed, continue goes on at once (the reward system grants it
// without an advert when they are removed).
struct ContinueCase {
  const char* name;
  bool fills;
  bool adsRemoved;
};
class ContinueWithoutAdvert : public AdvertOffers, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueWithoutAdvert, GoesOnAtOnce) {
  const ContinueCase& c = GetParam();
  Start({.LoadSeconds = 0.5f, .Fill = c.fills, .ShowSeconds = SHOW_SECONDS});
  Constants::InAppPurchases::SetRemoveAds(c.adsRemoved);
  Lose();
  Press(std::string(FAILURE) + "ContinueButton");
  EXPECT_EQ(CurrentView(), "Gameplay");
  EXPECT_FALSE(Screen<LevelFailedCanvasController>()->IsWaitingForAdvert());
  EXPECT_EQ(Count("Ad_Rwd_Show []"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContinueWithoutAdvert,
                         ::testing::Values(ContinueCase{"NoAdvertLoaded", false, false},
                                           ContinueCase{"AdvertsRemoved", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertOffers, TheMultipliedRewardPaysTheLevelsCoinsOnceForARewardedAdvert) {
  Start({.LoadSeconds = 0.5f, .ShowSeconds = SHOW_SECONDS});
  Win(10);
  ASSERT_TRUE(OfferShown());
  EXPECT_EQ(Screen<LevelSuccessCanvasController>()->MultipliedRewardText->text, "x2 COINS: +$10");
  const int wealth = PlayerProgress::GetPlayerWealth();
  Press(std::string(SUCCESS) + "MultipliedRewardButton");
  Step();
  EXPECT_FALSE(OfferShown()) << "not offered again while its advert plays";
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wealth) << "paid only once the advert has earned it";
  StepSeconds(SHOW_SECONDS + 0.2f);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wealth + 10);
  EXPECT_EQ(Count("reward_MultipleGiftCoin [Level=\"Level1\"]"), 1);
  // The next advert has loaded, but the level's reward is taken.
  StepSeconds(1.0f);
  EXPECT_FALSE(OfferShown());
  Screen<LevelSuccessCanvasController>()->UserRequestGetMultipliedReward();
  StepSeconds(SHOW_SECONDS + 0.2f);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wealth + 10);
  EXPECT_EQ(Count("Ad_Rwd_Show []"), 1);
}

// The offer is made only when it can be kept: an advert to show and coins to multiply.
struct OfferCase {
  const char* name;
  bool fills;
  int bounty;
  bool offered;
};
class MultipliedRewardOffer : public AdvertOffers, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MultipliedRewardOffer, IsMadeOnlyWithAnAdvertAndCoins) {
  const OfferCase& c = GetParam();
  Start({.LoadSeconds = 0.5f, .Fill = c.fills, .ShowSeconds = SHOW_SECONDS});
  Win(c.bounty);
  EXPECT_EQ(OfferShown(), c.offered);
  const int wealth = PlayerProgress::GetPlayerWealth();
  Screen<LevelSuccessCanvasController>()->UserRequestGetMultipliedReward();
  StepSeconds(SHOW_SECONDS + 0.2f);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth() - wealth, c.offered ? c.bounty : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultipliedRewardOffer,
                         ::testing::Values(OfferCase{"AdvertAndCoins", true, 7, true},
                                           OfferCase{"NoAdvert", false, 7, false},
                                           OfferCase{"NoCoins", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Going on to the next level shows an interstitial once the player has completed four levels (the remote
// configuration manager's default, with no remote value).
class InterstitialBetweenLevels : public AdvertOffers, public ::testing::WithParamInterface<int> {};

TEST_P(InterstitialBetweenLevels, ShowsFromTheFourthCompletedLevelOn) {
  const int completedLevels = GetParam();
  const bool shown = completedLevels >= 4;
  Start({.LoadSeconds = 0.5f, .ShowSeconds = SHOW_SECONDS});
  PlayerProgress::SetHighestCompletedLevelIndex(completedLevels - 1);
  Win(0);
  Press(std::string(SUCCESS) + "ContinueButton");
  StepSeconds(SHOW_SECONDS + 0.2f);
  EXPECT_EQ(Count("Ad_Instl_Show []"), shown ? 1 : 0);
  EXPECT_EQ(services->Of("attribution"),
            shown ? std::vector<std::string>{"interstitial in34cd"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(CompletedLevels, InterstitialBetweenLevels, ::testing::Values(1, 3, 4, 7));

}  // namespace
