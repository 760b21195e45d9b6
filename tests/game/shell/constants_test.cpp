/*
 * Checks how the game's options, purchase flag, achievement flags and player progress are kept as
 * integers in a key-value store, and that key names and constants have their exact values. The
 * store cases write through one side, the setter or the store itself, and read through the other,
 * so both the stored number and its interpretation are pinned. Reopen() is called between write
 * and read where a value has to outlast the open store. Sound and quality also act on the engine,
 * through the audio listener's pause state and an installable callback. Both are global state, so
 * the fixture resets them after each case.
 */
#include "game/shell/constants.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/shell/application.h"
#include "game/shell/extensions.h"
#include "game/shell/quality_setting_container.h"
#include "tests/game/support/preference_store_fixture.h"

namespace {

using Corvane::Controlling::Core::Constants;
using Options = Constants::Options;
using InAppPurchases = Constants::InAppPurchases;
using Achievements = Constants::Achievements;
using PlayerProfile = Constants::PlayerProfile;

class OptionsTest : public corvane_test::PreferenceStoreFixture {
 protected:
  // The applier may be a lambda holding references to a test's local variables. Left installed, it
  // would be called by a later SetQualitySettingIndex after those locals are gone. The destructor
  // also runs when an expectation has failed, so one case cannot leave the listener paused for the
  // next.
  ~OptionsTest() override {
    Options::SetQualitySettingApplier(nullptr);
    engine::AudioListener::ResetGlobals();
  }
};

TEST_P(OptionsTest, FreshInstallationDefaults) {
  EXPECT_TRUE(Options::SoundActive());
  EXPECT_TRUE(Options::VibrationActive());
  EXPECT_EQ(Options::QualitySettingIndex(), 1);
  EXPECT_EQ(Options::CameraShakeCoefficientIndex(), 1);
  // Index 1 is the middle step, which gives the neutral factor 1.0.
  EXPECT_FLOAT_EQ(Options::ComputeCameraShakeCoefficient(), 1.0f);
  EXPECT_FALSE(InAppPurchases::RemoveAds());
  EXPECT_FALSE(InAppPurchases::isAdsRemoved());
  EXPECT_EQ(PlayerProfile::GetCurrentLevelId(0), 0);
  // Reading a default writes nothing.
  EXPECT_FALSE(Store().HasKey("AppSetting_Sound"));
  EXPECT_FALSE(Store().HasKey("QualitySetting"));
}

// The fallback of -1 tells a stored 0 from a missing key: if the setter had written nothing,
// GetInt would return -1 and the comparison with 0 would fail.
TEST_P(OptionsTest, BooleansAreStoredAsOneAndZeroUnderTheirKeys) {
  Options::SetSoundActive(false);
  Options::SetVibrationActive(false);
  Reopen();
  EXPECT_EQ(Store().GetInt("AppSetting_Sound", -1), 0);
  EXPECT_EQ(Store().GetInt("AppSetting_Vibration", -1), 0);
  EXPECT_FALSE(Options::SoundActive());
  EXPECT_FALSE(Options::VibrationActive());
  Options::SetSoundActive(true);
  EXPECT_EQ(Store().GetInt("AppSetting_Sound", -1), 1);
  EXPECT_TRUE(Options::SoundActive());
}

// The two switches test for non-zero, so 7 and -1 both read as on. The remove-ads flag follows a
// stricter rule.
TEST_P(OptionsTest, AnyNonZeroStoredSoundValueReadsAsOn) {
  Store().SetInt("AppSetting_Sound", 7);
  EXPECT_TRUE(Options::SoundActive());
  Store().SetInt("AppSetting_Vibration", -1);
  EXPECT_TRUE(Options::VibrationActive());
}

// The getter has to read the store on each call. If it kept a copy after returning 2, the second
// read would miss the 0 written behind its back.
TEST_P(OptionsTest, ReadsSeeWritesMadeDirectlyInTheStore) {
  Store().SetInt("AppSetting_CameraShakeCoefficientIndex", 2);
  EXPECT_EQ(Options::CameraShakeCoefficientIndex(), 2);
  Store().SetInt("AppSetting_CameraShakeCoefficientIndex", 0);
  EXPECT_EQ(Options::CameraShakeCoefficientIndex(), 0);
}

// The comparison is with exactly 1, so 2 and -1 count as not purchased, although the sound option
// would read the same numbers as on.
TEST_P(OptionsTest, RemoveAdsReadsTrueOnlyForExactlyOne) {
  Store().SetInt("AppSetting_removeads", 2);
  EXPECT_FALSE(InAppPurchases::RemoveAds());
  Store().SetInt("AppSetting_removeads", -1);
  EXPECT_FALSE(InAppPurchases::RemoveAds());
  Store().SetInt("AppSetting_removeads", 1);
  EXPECT_TRUE(InAppPurchases::RemoveAds());
  EXPECT_TRUE(InAppPurchases::isAdsRemoved());
}

// The setter acts on true alone. Passing false on a fresh store does not even create the key, and
// passing false after a purchase leaves the stored 1 in place, also after reopening.
TEST_P(OptionsTest, RemoveAdsCanNeverBeCleared) {
  InAppPurchases::SetRemoveAds(false);
  EXPECT_FALSE(Store().HasKey("AppSetting_removeads"));
  InAppPurchases::SetRemoveAds(true);
  EXPECT_EQ(Store().GetInt("AppSetting_removeads", 0), 1);
  InAppPurchases::SetRemoveAds(false);
  Reopen();
  EXPECT_TRUE(InAppPurchases::RemoveAds());
  EXPECT_EQ(Store().GetInt("AppSetting_removeads", 0), 1);
}

// The index is stored as given and limited only when the coefficient is computed: -3 is stored as
// -3 but gives 0.5 like index 0, and 5 is stored as 5 but gives 1.5 like index 2. The fallback 99
// is not in the table, so a missing key cannot pass for a stored index.
TEST_P(OptionsTest, CameraShakeCoefficientByIndex) {
  struct Case {
    int index;
    float coefficient;
  };
  for (Case c : std::vector<Case>{{-3, 0.5f}, {0, 0.5f}, {1, 1.0f}, {2, 1.5f}, {5, 1.5f}}) {
    Options::SetCameraShakeCoefficientIndex(c.index);
    EXPECT_EQ(Store().GetInt("AppSetting_CameraShakeCoefficientIndex", 99), c.index);
    EXPECT_FLOAT_EQ(Options::ComputeCameraShakeCoefficient(), c.coefficient) << "index " << c.index;
  }
}

TEST_P(OptionsTest, SettingTheQualityIndexStoresItAndAppliesItAtOnce) {
  std::vector<std::pair<int, int>> applied;  // (index given, index stored at that moment)
  // The callback reads the option back while it runs, which fixes the order: store first, then
  // apply. Applying first would record {0, 1} for the first call, because the default index is 1.
  Options::SetQualitySettingApplier([&](int index) { applied.emplace_back(index, Options::QualitySettingIndex()); });
  Options::SetQualitySettingIndex(0);
  Options::SetQualitySettingIndex(7);
  EXPECT_EQ(applied, (std::vector<std::pair<int, int>>{{0, 0}, {7, 7}}));
  Reopen();
  EXPECT_EQ(Options::QualitySettingIndex(), 7);
}

// The application object is shared by the whole process, so it is reset before the case and again
// after it. World and light are created after Start(), so what Start() connects has to work on a
// light that did not exist at that time.
TEST_P(OptionsTest, AfterStartUpTheQualityIndexSwitchesTheSceneLightsShadowsAtOnce) {
  Corvane::Controlling::Application& app = Corvane::Controlling::Application::Instance();
  app.ResetForTests();
  app.Start();  // no world yet: only connects the options to the application
  engine::World world;
  world.MakeCurrent();
  auto* light = world.CreateGameObject("Sun")->AddComponent<engine::Light>();
  // Hard is neither of the outcomes expected below, so both None and Soft must come from a quality
  // change and not from the starting value.
  light->shadows = engine::LightShadows::Hard;
  Options::SetQualitySettingIndex(0);
  EXPECT_EQ(Store().GetInt("QualitySetting", -1), 0);
  EXPECT_EQ(light->shadows, engine::LightShadows::None);
  Options::SetQualitySettingIndex(1);
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  EXPECT_EQ(light->shadowResolution, engine::LightShadowResolution::Low);
  app.ResetForTests();
}

// A null applier is a valid state: the setter skips the call but still writes. The -1 also shows
// that the index is not limited to a range on its way into the store.
TEST_P(OptionsTest, QualityIndexIsStoredEvenWithNothingToApplyIt) {
  Options::SetQualitySettingApplier(nullptr);
  Options::SetQualitySettingIndex(-1);
  EXPECT_EQ(Options::QualitySettingIndex(), -1);
}

// ApplySound() carries the stored option over to the listener as its opposite: sound off means
// paused. It is called after each change of the option.
TEST_P(OptionsTest, ApplySoundPausesTheListenerWhileSoundIsOff) {
  Options::SetSoundActive(false);
  Options::ApplySound();
  EXPECT_TRUE(engine::AudioListener::pause());
  Options::SetSoundActive(true);
  Options::ApplySound();
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_P(OptionsTest, MutingAroundAnAdvertRewritesTheStoredOptionAndRestoresIt) {
  // The old value has to be read before muting, because muting overwrites the one stored copy of
  // the player's choice. Here it is the default, true, so the last two expectations see sound on
  // and the listener running.
  const bool remembered = Options::SoundActive();
  Options::SetSoundActive(false);
  Options::ApplySound();
  EXPECT_EQ(Store().GetInt("AppSetting_Sound", -1), 0);
  EXPECT_TRUE(engine::AudioListener::pause());
  Options::SetSoundActive(remembered);
  Options::ApplySound();
  EXPECT_TRUE(Options::SoundActive());
  EXPECT_FALSE(engine::AudioListener::pause());
}

// Writing reduces the number to a flag: 3 is stored as 1, while 0 and -4 are stored as 0. Reading
// accepts exactly 1, so a 2 placed directly in the store does not count as rewarded.
TEST_P(OptionsTest, AchievementFlags) {
  Achievements::SetAchievementRewarded(Achievements::ACHIEVEMENT_SAMPLE_ACHIEVEMENT, 3);
  EXPECT_EQ(Store().GetInt("Achievements_SampleAchievement", -1), 1);
  EXPECT_TRUE(Achievements::IsAchievementRewarded("Achievements_SampleAchievement"));
  Achievements::SetAchievementRewarded("Achievements_SampleAchievement", 0);
  EXPECT_EQ(Store().GetInt("Achievements_SampleAchievement", -1), 0);
  EXPECT_FALSE(Achievements::IsAchievementRewarded("Achievements_SampleAchievement"));
  Achievements::SetAchievementRewarded("Achievements_SampleAchievement", -4);
  EXPECT_EQ(Store().GetInt("Achievements_SampleAchievement", -1), 0);
  Store().SetInt("Achievements_SampleAchievement", 2);
  EXPECT_FALSE(Achievements::IsAchievementRewarded("Achievements_SampleAchievement"));
}

// A level key puts a separator before the level number, as in "Game_0_12", but the current level
// is stored under the game key with the suffix joined directly, as in "Game_0CurrentLevelId".
// Adding a separator there would lose progress already saved.
TEST_P(OptionsTest, PerGameProfileKeys) {
  EXPECT_EQ(PlayerProfile::MakeGameKey(0), "Game_0");
  EXPECT_EQ(PlayerProfile::MakeGameKey(-111), "Game_-111");
  EXPECT_EQ(PlayerProfile::MakeLevelKey(0, 12), "Game_0_12");
  PlayerProfile::SetCurrentLevelId(0, 4);
  EXPECT_EQ(Store().GetInt("Game_0CurrentLevelId", -1), 4);
  EXPECT_EQ(PlayerProfile::GetCurrentLevelId(0), 4);
  // Game 1 has nothing stored and falls back to 0, so the 4 saved for game 0 does not leak into
  // it.
  EXPECT_EQ(PlayerProfile::GetCurrentLevelId(1), 0);
}

// Supplies the parameters for the TEST_P cases above; without an instantiation they would not run.
CORVANE_INSTANTIATE_STORE_SUITE(OptionsTest);

// The texts are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ would compare
// addresses.
TEST(ConstantsTest, NamesAndNumbers) {
  EXPECT_STREQ(Constants::EVENT_SHOW_ANNOUNCEMENT, "event_show_announcement");
  EXPECT_EQ(Constants::DUELING_GAME_ID, 0);
  EXPECT_EQ(Constants::TEST_GAME_ID, -111);
  EXPECT_STREQ(Options::PUSH_NOTIFICATION_REQUEST_COUNT_KEY, "AppSetting_PushNotificationRequestCount");
  EXPECT_STREQ(Constants::Scene::GAME_SCENE_NAME, "GameScene");
  EXPECT_STREQ(Constants::Scene::LEVEL_TRANSITION_SCENE_NAME, "LevelTransition");
  EXPECT_STREQ(Constants::RemoteConfig::INTERSTITIAL_AD_INTERVAL_KEY, "RC_InterAdInterval");
  EXPECT_STREQ(Constants::AnalyticEvents::LEVEL_COMPLETED_KEY, "Level_Complete");
}

// Stored keys, analytics names and remote keys are matched by other systems letter for letter.
TEST(ConstantsTest, EveryNamedTextIsSpelledExactly) {
  using AE = Constants::AnalyticEvents;
  using RC = Constants::RemoteConfig;
  // Holding both sides as std::string makes the loop below compare text instead of pointers.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {Constants::TAG_KEY_SEPARATOR, "_"},
      {Constants::ACHIEVEMENTS_PREFIX, "Achievements"},
      {Constants::APPLICATION_SETTING, "AppSetting"},
      {Constants::OPTIONS, "Options"},
      {Constants::REMOTE_CONFIG_PREFIX, "RC"},
      {Options::QUALITY_SETTING_INDEX_KEY_NAME, "QualitySetting"},
      {Options::VIBRATION_ACTIVE_KEY, "AppSetting_Vibration"},
      {Options::SOUND_ACTIVE_KEY, "AppSetting_Sound"},
      {Options::CAMERA_SHAKE_COEFFICIENT_INDEX_KEY_NAME, "AppSetting_CameraShakeCoefficientIndex"},
      {InAppPurchases::REMOVE_ADS_KEY, "AppSetting_removeads"},
      {Achievements::ACHIEVEMENT_SAMPLE_ACHIEVEMENT, "Achievements_SampleAchievement"},
      {PlayerProfile::PLAYER_PROFILE, "PlayerProfile"},
      {PlayerProfile::CURRENT_LEVEL_ID, "CurrentLevelId"},
      {PlayerProfile::UNLOCKED_LEVEL_ID, "UnlockedLevelId"},
      {AE::USER_RESPONDED_TO_PUSH_NOTIFICATION, "User_Responded_To_Notification"},
      {AE::AD_INTERSTITIAL_SHOW_KEY, "Ad_Instl_Show"},
      {AE::AD_INTERSTITIAL_REQUEST_KEY, "Ad_Instl_Request"},
      {AE::AD_REWARDED_SHOWED_KEY, "Ad_Rwd_Show"},
      {AE::AD_REWARDED_CLICKED_KEY, "Ad_Rwd_Clicked"},
      {AE::AD_REWARDED_DISMISSED_KEY, "Ad_Rwd_Dismissed"},
      {AE::LEVEL_COMPLETED_KEY, "Level_Complete"},
      {AE::LEVEL_QUIT_KEY, "Level_Quit"},
      {AE::LEVEL_FAILED_KEY, "Level_Failed"},
      {AE::LEVEL_STARTED_KEY, "Level_Start"},
      {AE::TEST_EVENT_KEY, "fbTest"},
      {RC::MINIMUM_PARKOUR_TO_SHOW_INTERSTITIAL_ADS_KEY, "RC_InterAdStartLevel"},
      {RC::INTERSTITIAL_AD_INTERVAL_KEY, "RC_InterAdInterval"},
      {RC::PUSH_NOTIFICATION_WINDOW_START_HOUR_KEY, "RC_PushNtfWindowStartHour"},
      {RC::PUSH_NOTIFICATION_WINDOW_END_HOUR_KEY, "RC_PushNtfWindowEndHour"},
      {RC::PUSH_NOTIFICATION_ENABLE_AT_LEVEL_KEY, "RC_PushNtfEnableAtLevel"},
  };
  for (const auto& [constant, expected] : texts) EXPECT_EQ(constant, expected);
  EXPECT_EQ(Constants::TRUE_INTEGER_VALUE, 1);
  EXPECT_EQ(Constants::FALSE_INTEGER_VALUE, 0);
}

// The slots exist from the start but hold empty strings, so the size is 3 before anything is
// assigned.
TEST(ConstantsTest, TheQualityContainerStartsWithThreeEmptySlots) {
  const Corvane::Controlling::Core::QualitySettingContainer container;
  EXPECT_EQ(container.Assets, std::vector<std::string>(3));
}

// The height is dropped and z moves into the second component: (1, 2, 3) becomes (1, 3).
TEST(ConstantsTest, CastToVector2XZKeepsTheGroundPlane) {
  EXPECT_EQ(Corvane::Controlling::Core::Extensions::CastToVector2XZ({1, 2, 3}), engine::Vector2(1, 3));
}

}  // namespace
