#pragma once
// What the duel game keeps between runs: wallet, upgrade levels, kill and disarm counters, highest completed
// level, current weapon, reward-chest progress, offered and claimed rewards, and three game options. Every read
// and write goes straight to the preference store, with no cache, so a value written anywhere is seen at once
// everywhere. Booleans are stored as integers: non-zero reads true, a set writes 1 or 0.
//
// Keys: "Dueling." + item (plain), "Dueling.PlayerProgress_" + item (progress), "Dueling.GameOptions_" + item
// (options); a variable part follows after "_" (an enemy id in decimal, a reward id as it is).
//
// Values pass through as stored: a negative wallet or an upgrade level beyond any table reads back unchanged.
// Sums saturate at the integer limits instead of wrapping.
#include <string>

namespace engine {
class PreferenceStore;
}

namespace Corvane::Dueling {

class PlayerProgress {
 public:
  // Parts of the keys.
  static constexpr const char* PREFERENCES_PREFIX = "Dueling";
  static constexpr const char* DOT = ".";
  static constexpr const char* PLAYER_PROGRESS = "PlayerProgress";
  static constexpr const char* GAME_OPTIONS = "GameOptions";
  static constexpr const char* SEPARATOR = "_";
  static constexpr const char* KILL_COUNT_STRING = "KillCount";
  static constexpr const char* TOTAL_KILL_COUNT_STRING = "TotalKillCount";
  static constexpr const char* PLAYER_DAMAGE_MULTIPLIER_KEY = "PlayerDamageMultiplierLevel";
  static constexpr const char* PLAYER_ACCURACY_MULTIPLIER_KEY = "PlayerAccuracyMultiplierLevel";
  static constexpr const char* PLAYER_WALLEY_KEY = "PlayerWallet";  // sic: the item is the wallet
  static constexpr const char* REWARD_PROGRESS_KEY = "RewardProgress";
  static constexpr const char* HIGHEST_COMPLETED_LEVEL_INDEX_KEY = "HighestCompletedLevelIndex";
  static constexpr const char* DISARM_COUNT_KEY = "DisarmCount";
  static constexpr const char* PLAYER_WEAPON_ID_KEY = "PlayerWeaponId";
  static constexpr const char* IS_REWARD_OFFERED_KEY = "IsRewardOffered";
  static constexpr const char* IS_REWARD_CLAIMED_KEY = "IsRewardClaimed";
  static constexpr const char* SETTINGS_HAPTICS_ENABLED_KEY = "HapticsEnabled";
  static constexpr const char* SETTINGS_LARGE_UI_KEY = "LargeUi";
  // The duel's markers, shot words and health bars drawn larger, for small phones.
  static constexpr float LARGE_UI_SCALE = 1.3f;
  static constexpr const char* SETTINGS_REMOVE_ADS_PURCHASED_KEY = "RemoveAdsPurchased";
  static constexpr const char* VOLUME_KEY = "Dueling.GameOptions_Volume";
  static constexpr const char* DEFAULT_PLAYER_WEAPON_ID_KEY = "DefaultWeaponIdIsNotSpecified";  // a value, not a key
  static inline float DEFAULT_VOLUME = 1.0f;

  // Collision layers; ground snapping casts against both (mask 1536).
  static constexpr int LAYER_INDEX_GROUND = 9;
  static constexpr int LAYER_INDEX_ENVIRONMENT = 10;

  // Upgrade and reward tuning.
  static constexpr float DAMAGE_UPGRADE_BASE_PRICE = 20.0f;
  static constexpr float DAMAGE_UPGRADE_COST_INCREMENT = 2.0f;
  static constexpr float DAMAGE_INCREMENT_PER_UPGRADE = 0.01f;    // multiplier = 1 + 0.01 x level
  static constexpr float ACCURACY_UPGRADE_BASE_PRICE = 20.0f;
  static constexpr float ACCURACY_UPGRADE_COST_INCREMENT = 2.0f;
  static constexpr float ACCURACY_INCREMENT_PER_UPGRADE = 0.01f;  // hit-window factor = 1 + 0.01 x level
  static constexpr float REWARD_PROGRESS_PER_COMPLETED_LEVEL = 0.13f;
  static constexpr float REWARD_PROGRESS_PER_DAMAGE_UPGRADE = 0.1f;  // added by nothing

  // Bus event names of the duel game.
  static constexpr const char* EVENT_START_COUNTDOWN = "StartCountdownEvent";
  static constexpr const char* EVENT_END_COUNTDOWN = "EndCountdownEvent";
  static constexpr const char* EVENT_FORCE_END_GAME = "ForceEndGameEvent";
  static constexpr const char* EVENT_LEVEL_COMPLETED = "LevelCompletedEvent";
  static constexpr const char* EVENT_LEVEL_FAILED = "LevelFailedEvent";
  static constexpr const char* EVENT_SHOOTOUT_COMPLETED = "ShootoutCompletedEvent";
  static constexpr const char* EVENT_START_LEVEL = "StartLevelEvent";
  static constexpr const char* EVENT_PLAYER_START_DRAG = "PlayerStartDragEvent";
  static constexpr const char* EVENT_PLAYER_FIRST_INPUT = "PlayerFirstInputEvent";
  static constexpr const char* EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON = "EnableExitToMenuButtonEvent";
  static constexpr const char* EVENT_SET_CURRENT_SHOT_END_TIME = "CurrentShotEndTimeEvent";
  static constexpr const char* EVENT_END_OF_PLAYERS_SINGLE_AIMING_TIME = "EndOfPlayersSingleAimingTimeEvent";
  static constexpr const char* EVENT_END_OF_PLAYERS_TOTAL_AIMING_TIME = "EndOfPlayersTotalAimingTimeEvent";
  static constexpr const char* EVENT_FORCE_REGISTER_PLAYER_SHOT = "ForceRegisterPlayerShotEvent";
  static constexpr const char* EVENT_REGISTER_PLAYER_SHOT = "RegisterPlayerShotEvent";
  static constexpr const char* EVENT_ENABLE_UI_GAME_CONTROLS = "EnableUiGameControlsEvent";
  static constexpr const char* EVENT_UPDATE_SHOT_TARGETS = "UpdateShotTargetsEvent";
  static constexpr const char* EVENT_SHOW_INGAME_STORE_CANVAS = "ShowIngameStoreCanvasEvent";
  static constexpr const char* EVENT_HIDE_INGAME_STORE_CANVAS = "HideIngameStoreCanvasEvent";
  static constexpr const char* EVENT_ACTOR_IS_KILLED = "ActorIsKilledEvent";
  static constexpr const char* EVENT_ACTOR_IS_DISARMED = "ActorIsDisarmedEvent";
  static constexpr const char* EVENT_MONEY_EARNED = "MoneyEarnedEvent";
  static constexpr const char* EVENT_MONEY_SPENT = "MoneySpentEvent";
  static constexpr const char* EVENT_SHOW_REWARD_CLAIM_SCREEN = "ShowRewardClaimScreenEvent";
  static constexpr const char* EVENT_UPDATE_LEVEL_PROGRESS_BAR = "UpdateLevelProgressBarEvent";
  static constexpr const char* EVENT_SHOW_LEVEL_ANNOUNCEMENT_WITH_HEARTBEAT = "ShowLevelAnnouncementWithHeartbeatEvent";
  static constexpr const char* EVENT_SHOW_LEVEL_ANNOUNCEMENT = "ShowLevelAnnouncementEvent";
  static constexpr const char* EVENT_HIDE_LEVEL_ANNOUNCEMENT = "HideLevelAnnouncementEvent";
  static constexpr const char* EVENT_SHOW_ANNOUNCEMENT = "ShowAnnouncementEvent";

  // Wallet (coins), default 25. Increment and decrement check neither sign nor balance: callers check first.
  static int GetPlayerWealth();
  static void SetPlayerWealth(int value);
  static void IncrementPlayerWealth(int value);
  static void DecrementPlayerWealth(int value);
  static std::string MakePlayerWealthKey();

  // Upgrade levels, default 0.
  static int GetCurrentDamageUpgradeLevel();
  static void SetCurrentDamageMultiplierLevel(int level);
  static std::string MakeCurrentDamageMultiplierLevelKey();
  static int GetCurrentAccuracyUpgradeLevel();
  static void SetCurrentAccuracyMultiplierLevel(int level);
  static std::string MakeCurrentAccuracyMultiplierLevelKey();

  // Reward-chest progress, default 0; no upper bound (values above 1 stay stored).
  static float GetRewardProgress();
  static void SetRewardProgress(float value);
  static void IncrementRewardProgress(float value);
  static std::string MakeRewardProgressKey();

  // Kills per enemy kind and in total, default 0. A per-kind increment also increments the total.
  static int GetEnemyTypeKillCount(int enemyId);
  static void IncrementEnemyTypeKillCount(int enemyId);
  static std::string MakeEnemyTypeKillCountKey(int enemyId);
  static int GetTotalKillCount();
  static void IncrementTotalKillCount();
  static std::string MakeTotalKillCountKey();

  static int GetDisarmCount();
  static void IncrementDisarmCount();
  static std::string MakeDisarmCountKey();

  // Cumulative index of the highest completed level, default -1 (the first level to play is 0).
  static int GetHighestCompletedLevelIndex();
  static void SetHighestCompletedLevelIndex(int levelIndex);
  static std::string MakeHighestCompletedLevelIndexKey();
  // How far the player has come in a set of saved values (a backup of the store): the highest completed level.
  static double SavedProgress(const engine::PreferenceStore& values);

  static std::string GetCurrentWeaponId();  // default DEFAULT_PLAYER_WEAPON_ID_KEY
  static void SetCurrentWeaponId(const std::string& weaponId);
  static std::string MakePlayerWeaponIdKey();

  // Reward flags, default false; only ever set, never cleared.
  static bool IsRewardOffered(const std::string& rewardId);
  static void SetRewardAsOffered(const std::string& rewardId);
  static std::string MakeRewardOfferedKey(const std::string& rewardId);
  static bool IsRewardClaimed(const std::string& rewardId);
  static void SetRewardAsClaimed(const std::string& rewardId);
  static std::string MakeRewardClaimedKey(const std::string& rewardId);

  // Game options. Volume is stored as given (the audio manager clamps it first); haptics default on; the
  // remove-ads flag defaults to true and is separate from the advert subsystem's own option.
  static float Volume();
  static void SetVolume(float value);
  static bool GetHapticsEnabled();
  static void SetHapticsEnabled(bool value);
  static std::string MakeHapticsEnabledKey();
  static bool GetLargeUi();
  static void SetLargeUi(bool value);
  static float UiScale() { return GetLargeUi() ? LARGE_UI_SCALE : 1.0f; }
  static bool GetRemoveAdsPurchased();
  static void SetRemoveAdsPurchased(bool value);
  static std::string MakeRemoveAdsPurchasedKey();
};

}  // namespace Corvane::Dueling
