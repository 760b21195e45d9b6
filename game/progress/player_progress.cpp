/*
 * Reads and writes the player's saved values through the current preference store, with a default
 * for a key that was never written. Small helpers build the keys: PlainKey adds the prefix,
 * FamilyKey a group, WithPart an id. A getter and its setter use the same key, and integer
 * counters change through AddToInt, which reads, adds with a limit and writes back. Claiming a
 * reward also forces a checkpoint; the other setters leave saving to the store.
 */
#include "game/progress/player_progress.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/prefs.h"

namespace Corvane::Dueling {

namespace {

constexpr int DEFAULT_WEALTH = 25;
constexpr int DEFAULT_UPGRADE_LEVEL = 0;
constexpr float DEFAULT_REWARD_PROGRESS = 0.0f;
constexpr int DEFAULT_COUNT = 0;
constexpr int DEFAULT_HIGHEST_COMPLETED_LEVEL_INDEX = -1;
constexpr int DEFAULT_HAPTICS_ENABLED = 1;
constexpr int DEFAULT_REMOVE_ADS_PURCHASED = 1;
constexpr int DEFAULT_REWARD_FLAG = 0;

// Asked for on each call and not kept, so if the current store is changed, the next read or write
// goes to the new one.
engine::PreferenceStore& Store() { return engine::Prefs::Current(); }

std::string PlainKey(const char* item) {
  return std::string(PlayerProgress::PREFERENCES_PREFIX) + PlayerProgress::DOT + item;
}

// FamilyKey("PlayerProgress", "KillCount") gives "Dueling.PlayerProgress_KillCount". Changing a
// part of a key leaves values saved under the old text unread, and the getters fall back to their
// defaults.
std::string FamilyKey(const char* family, const char* item) {
  return PlainKey(family) + PlayerProgress::SEPARATOR + item;
}

std::string ProgressKey(const char* item) { return FamilyKey(PlayerProgress::PLAYER_PROGRESS, item); }
std::string OptionKey(const char* item) { return FamilyKey(PlayerProgress::GAME_OPTIONS, item); }

std::string WithPart(std::string key, const std::string& part) { return key + PlayerProgress::SEPARATOR + part; }

// A wrapping sum would turn a huge wallet or counter negative; stopping at the limit keeps the stored value sane.
int SaturatedSum(int a, int64_t b) {
  // b is 64 bits wide so that a negated INT_MIN arrives intact, and adding an int to it cannot
  // overflow here. For example, 2147483640 + 10 gives 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// A missing key counts as defaultValue, so a first gain of 10 coins stores 35, not 10. The default
// must match the one the getter uses, or the value would jump at the first change.
void AddToInt(const std::string& key, int defaultValue, int64_t amount) {
  Store().SetInt(key, SaturatedSum(Store().GetInt(key, defaultValue), amount));
}

void SetFlag(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
bool GetFlag(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue) != 0; }

}  // namespace

std::string PlayerProgress::MakePlayerWealthKey() { return PlainKey(PLAYER_WALLEY_KEY); }
int PlayerProgress::GetPlayerWealth() { return Store().GetInt(MakePlayerWealthKey(), DEFAULT_WEALTH); }
void PlayerProgress::SetPlayerWealth(int value) { Store().SetInt(MakePlayerWealthKey(), value); }
void PlayerProgress::IncrementPlayerWealth(int value) { AddToInt(MakePlayerWealthKey(), DEFAULT_WEALTH, value); }
void PlayerProgress::DecrementPlayerWealth(int value) {
  // Widened before the minus sign, because negating INT_MIN as an int would overflow. Taking 30
  // from a wallet of 25 stores -5.
  AddToInt(MakePlayerWealthKey(), DEFAULT_WEALTH, -static_cast<int64_t>(value));
}

std::string PlayerProgress::MakeCurrentDamageMultiplierLevelKey() { return PlainKey(PLAYER_DAMAGE_MULTIPLIER_KEY); }
int PlayerProgress::GetCurrentDamageUpgradeLevel() {
  return Store().GetInt(MakeCurrentDamageMultiplierLevelKey(), DEFAULT_UPGRADE_LEVEL);
}
void PlayerProgress::SetCurrentDamageMultiplierLevel(int level) {
  Store().SetInt(MakeCurrentDamageMultiplierLevelKey(), level);
}

std::string PlayerProgress::MakeCurrentAccuracyMultiplierLevelKey() {
  return PlainKey(PLAYER_ACCURACY_MULTIPLIER_KEY);
}
int PlayerProgress::GetCurrentAccuracyUpgradeLevel() {
  return Store().GetInt(MakeCurrentAccuracyMultiplierLevelKey(), DEFAULT_UPGRADE_LEVEL);
}
void PlayerProgress::SetCurrentAccuracyMultiplierLevel(int level) {
  Store().SetInt(MakeCurrentAccuracyMultiplierLevelKey(), level);
}

std::string PlayerProgress::MakeRewardProgressKey() { return PlainKey(REWARD_PROGRESS_KEY); }
float PlayerProgress::GetRewardProgress() { return Store().GetFloat(MakeRewardProgressKey(), DEFAULT_REWARD_PROGRESS); }
void PlayerProgress::SetRewardProgress(float value) { Store().SetFloat(MakeRewardProgressKey(), value); }
// Adds floats without the limit the integer counters have: eight gains of 0.13 from 0 leave about
// 1.04.
void PlayerProgress::IncrementRewardProgress(float value) { SetRewardProgress(GetRewardProgress() + value); }

// Enemy id 7 gives "Dueling.PlayerProgress_KillCount_7".
std::string PlayerProgress::MakeEnemyTypeKillCountKey(int enemyId) {
  return WithPart(ProgressKey(KILL_COUNT_STRING), std::to_string(enemyId));
}
int PlayerProgress::GetEnemyTypeKillCount(int enemyId) {
  return Store().GetInt(MakeEnemyTypeKillCountKey(enemyId), DEFAULT_COUNT);
}
void PlayerProgress::IncrementEnemyTypeKillCount(int enemyId) {
  AddToInt(MakeEnemyTypeKillCountKey(enemyId), DEFAULT_COUNT, 1);
  // The total is raised here, so a caller that also calls IncrementTotalKillCount for the same
  // kill counts it twice.
  IncrementTotalKillCount();
}

std::string PlayerProgress::MakeTotalKillCountKey() { return ProgressKey(TOTAL_KILL_COUNT_STRING); }
int PlayerProgress::GetTotalKillCount() { return Store().GetInt(MakeTotalKillCountKey(), DEFAULT_COUNT); }
void PlayerProgress::IncrementTotalKillCount() { AddToInt(MakeTotalKillCountKey(), DEFAULT_COUNT, 1); }

std::string PlayerProgress::MakeDisarmCountKey() { return ProgressKey(DISARM_COUNT_KEY); }
int PlayerProgress::GetDisarmCount() { return Store().GetInt(MakeDisarmCountKey(), DEFAULT_COUNT); }
void PlayerProgress::IncrementDisarmCount() { AddToInt(MakeDisarmCountKey(), DEFAULT_COUNT, 1); }

std::string PlayerProgress::MakeHighestCompletedLevelIndexKey() {
  return ProgressKey(HIGHEST_COMPLETED_LEVEL_INDEX_KEY);
}
int PlayerProgress::GetHighestCompletedLevelIndex() {
  return Store().GetInt(MakeHighestCompletedLevelIndexKey(), DEFAULT_HIGHEST_COMPLETED_LEVEL_INDEX);
}
// Reads the values it is given instead of the current store, so a backup can be judged without
// being loaded. A set without the key gives -1, and an int converts to double exactly.
double PlayerProgress::SavedProgress(const engine::PreferenceStore& values) {
  return values.GetInt(MakeHighestCompletedLevelIndexKey(), DEFAULT_HIGHEST_COMPLETED_LEVEL_INDEX);
}
// Stores the index without comparing it, so a lower one replaces a higher one.
void PlayerProgress::SetHighestCompletedLevelIndex(int levelIndex) {
  Store().SetInt(MakeHighestCompletedLevelIndexKey(), levelIndex);
}

std::string PlayerProgress::MakePlayerWeaponIdKey() { return ProgressKey(PLAYER_WEAPON_ID_KEY); }
// A store without a weapon id returns the marker text, which GameManager looks for at awake in
// order to write the default weapon's id.
std::string PlayerProgress::GetCurrentWeaponId() {
  return Store().GetString(MakePlayerWeaponIdKey(), DEFAULT_PLAYER_WEAPON_ID_KEY);
}
void PlayerProgress::SetCurrentWeaponId(const std::string& weaponId) {
  Store().SetString(MakePlayerWeaponIdKey(), weaponId);
}

// The id goes into the key unchanged; GameManager asks with weapon ids, so changing a weapon's id
// forgets its offered and claimed flags.
std::string PlayerProgress::MakeRewardOfferedKey(const std::string& rewardId) {
  return WithPart(ProgressKey(IS_REWARD_OFFERED_KEY), rewardId);
}
bool PlayerProgress::IsRewardOffered(const std::string& rewardId) {
  return GetFlag(MakeRewardOfferedKey(rewardId), DEFAULT_REWARD_FLAG);
}
void PlayerProgress::SetRewardAsOffered(const std::string& rewardId) { SetFlag(MakeRewardOfferedKey(rewardId), true); }

std::string PlayerProgress::MakeRewardClaimedKey(const std::string& rewardId) {
  return WithPart(ProgressKey(IS_REWARD_CLAIMED_KEY), rewardId);
}
bool PlayerProgress::IsRewardClaimed(const std::string& rewardId) {
  return GetFlag(MakeRewardClaimedKey(rewardId), DEFAULT_REWARD_FLAG);
}
void PlayerProgress::SetRewardAsClaimed(const std::string& rewardId) {
  // The flag is written first, or the checkpoint would not hold the claim.
  SetFlag(MakeRewardClaimedKey(rewardId), true);
  // A collected reward is one of the moments a crash or power cut must not take back.
  Store().Checkpoint();
}

// VOLUME_KEY spells out what OptionKey("Volume") would build, so a change to the prefix, group or
// separator must be repeated there.
float PlayerProgress::Volume() { return Store().GetFloat(VOLUME_KEY, DEFAULT_VOLUME); }
void PlayerProgress::SetVolume(float value) { Store().SetFloat(VOLUME_KEY, value); }

std::string PlayerProgress::MakeHapticsEnabledKey() { return OptionKey(SETTINGS_HAPTICS_ENABLED_KEY); }
bool PlayerProgress::GetHapticsEnabled() { return GetFlag(MakeHapticsEnabledKey(), DEFAULT_HAPTICS_ENABLED); }
void PlayerProgress::SetHapticsEnabled(bool value) { SetFlag(MakeHapticsEnabledKey(), value); }
bool PlayerProgress::GetLargeUi() { return GetFlag(OptionKey(SETTINGS_LARGE_UI_KEY), 0); }
void PlayerProgress::SetLargeUi(bool value) { SetFlag(OptionKey(SETTINGS_LARGE_UI_KEY), value); }

std::string PlayerProgress::MakeRemoveAdsPurchasedKey() { return OptionKey(SETTINGS_REMOVE_ADS_PURCHASED_KEY); }
bool PlayerProgress::GetRemoveAdsPurchased() {
  return GetFlag(MakeRemoveAdsPurchasedKey(), DEFAULT_REMOVE_ADS_PURCHASED);
}
void PlayerProgress::SetRemoveAdsPurchased(bool value) { SetFlag(MakeRemoveAdsPurchasedKey(), value); }

}  // namespace Corvane::Dueling
