#pragma once
// The framework's fixed names and numbers, and the options it keeps in the preference store. Every stored
// option reads and writes the store on each access, with no cache, so a write is seen at once everywhere.
// Booleans are stored as the integers 1 and 0.
#include <functional>
#include <string>

namespace Corvane::Controlling::Core {

class Constants {
 public:
  static constexpr int TRUE_INTEGER_VALUE = 1;
  static constexpr int FALSE_INTEGER_VALUE = 0;
  static constexpr const char* TAG_KEY_SEPARATOR = "_";
  static constexpr const char* ACHIEVEMENTS_PREFIX = "Achievements";
  static constexpr const char* APPLICATION_SETTING = "AppSetting";
  static constexpr const char* OPTIONS = "Options";  // in no key
  static constexpr const char* REMOTE_CONFIG_PREFIX = "RC";
  static constexpr int DUELING_GAME_ID = 0;
  static constexpr int TEST_GAME_ID = -111;
  static constexpr const char* EVENT_SHOW_ANNOUNCEMENT = "event_show_announcement";

  class Options {
   public:
    static constexpr const char* QUALITY_SETTING_INDEX_KEY_NAME = "QualitySetting";
    static constexpr int DEFAULT_VIBRATION_ACTIVE_VALUE = 1;
    static constexpr int DEFAULT_SOUND_ACTIVE_VALUE = 1;
    static constexpr const char* VIBRATION_ACTIVE_KEY = "AppSetting_Vibration";
    static constexpr const char* SOUND_ACTIVE_KEY = "AppSetting_Sound";
    static constexpr int DEFAULT_QUALITY_SETTING_INDEX = 1;
    static constexpr const char* CAMERA_SHAKE_COEFFICIENT_INDEX_KEY_NAME = "AppSetting_CameraShakeCoefficientIndex";
    static constexpr int DEFAULT_CAMERA_SHAKE_COEFFICIENT_INDEX = 1;
    static constexpr const char* PUSH_NOTIFICATION_REQUEST_COUNT_KEY = "AppSetting_PushNotificationRequestCount";

    static bool SoundActive();
    static void SetSoundActive(bool value);
    static bool VibrationActive();
    static void SetVibrationActive(bool value);
    // Any stored value is returned as stored; the shadow rule treats every index above 1 alike.
    static int QualitySettingIndex();
    // Stores the index, then applies it at once through the quality applier (shadows of the scene light).
    static void SetQualitySettingIndex(int value);
    static int CameraShakeCoefficientIndex();
    static void SetCameraShakeCoefficientIndex(int value);
    // 0.5 for an index of 0 or below, 1.0 for 1, 1.5 for 2 or above.
    static float ComputeCameraShakeCoefficient();
    // Pauses the audio listener while SoundActive is false, unpauses it while true.
    static void ApplySound();
    // Called after each successful remote configuration fetch; no option follows remote values yet.
    static void UpdateWithRemoteConfigValues();

    // The options know nothing of lights: the application connects its shadow-quality rule here at start-up.
    // Unset, a new index is only stored.
    static void SetQualitySettingApplier(std::function<void(int qualityIndex)> applier);

   private:
    static inline std::function<void(int)> s_qualitySettingApplier;
  };

  class Scene {
   public:
    static constexpr const char* GAME_SCENE_NAME = "GameScene";
    static constexpr const char* LEVEL_TRANSITION_SCENE_NAME = "LevelTransition";
  };

  // Per-game profile keys; the duel game keeps its place through its highest completed level instead.
  class PlayerProfile {
   public:
    static constexpr const char* PLAYER_PROFILE = "PlayerProfile";     // in no key
    static constexpr const char* CURRENT_LEVEL_ID = "CurrentLevelId";
    static constexpr const char* UNLOCKED_LEVEL_ID = "UnlockedLevelId";  // in no key

    static std::string MakeGameKey(int gameId);                  // "Game_0"
    static std::string MakeLevelKey(int gameId, int levelId);    // "Game_0_3"
    static int GetCurrentLevelId(int gameId);                    // under "Game_0CurrentLevelId", default 0
    static void SetCurrentLevelId(int gameId, int levelId);
  };

  class InAppPurchases {
   public:
    static constexpr const char* REMOVE_ADS_KEY = "AppSetting_removeads";

    // True only for a stored value of exactly 1.
    static bool RemoveAds();
    // Stores 1 for true; false is ignored, so the flag can never be cleared.
    static void SetRemoveAds(bool value);
    static bool isAdsRemoved() { return RemoveAds(); }
  };

  class Achievements {
   public:
    static constexpr const char* ACHIEVEMENT_SAMPLE_ACHIEVEMENT = "Achievements_SampleAchievement";

    static bool IsAchievementRewarded(const std::string& key);              // stored value == 1
    static void SetAchievementRewarded(const std::string& key, int value);  // 1 when value > 0, else 0
  };

  class AnalyticEvents {
   public:
    static constexpr const char* USER_RESPONDED_TO_PUSH_NOTIFICATION = "User_Responded_To_Notification";
    static constexpr const char* AD_INTERSTITIAL_SHOW_KEY = "Ad_Instl_Show";
    static constexpr const char* AD_INTERSTITIAL_REQUEST_KEY = "Ad_Instl_Request";
    static constexpr const char* AD_REWARDED_SHOWED_KEY = "Ad_Rwd_Show";
    static constexpr const char* AD_REWARDED_CLICKED_KEY = "Ad_Rwd_Clicked";
    static constexpr const char* AD_REWARDED_DISMISSED_KEY = "Ad_Rwd_Dismissed";
    static constexpr const char* LEVEL_COMPLETED_KEY = "Level_Complete";
    static constexpr const char* LEVEL_QUIT_KEY = "Level_Quit";
    static constexpr const char* LEVEL_FAILED_KEY = "Level_Failed";
    static constexpr const char* LEVEL_STARTED_KEY = "Level_Start";
    static constexpr const char* TEST_EVENT_KEY = "fbTest";
  };

  class RemoteConfig {
   public:
    static constexpr const char* MINIMUM_PARKOUR_TO_SHOW_INTERSTITIAL_ADS_KEY = "RC_InterAdStartLevel";  // levels
    static constexpr const char* INTERSTITIAL_AD_INTERVAL_KEY = "RC_InterAdInterval";                    // seconds
    static constexpr const char* PUSH_NOTIFICATION_WINDOW_START_HOUR_KEY = "RC_PushNtfWindowStartHour";
    static constexpr const char* PUSH_NOTIFICATION_WINDOW_END_HOUR_KEY = "RC_PushNtfWindowEndHour";
    static constexpr const char* PUSH_NOTIFICATION_ENABLE_AT_LEVEL_KEY = "RC_PushNtfEnableAtLevel";
  };

  class Rewarding {};
};

}  // namespace Corvane::Controlling::Core
