/*
 * Reads and writes the player's options, level places, purchase flag and achievement marks as
 * integers in the current preference store. Sound and vibration go through GetFlag and SetFlag,
 * while the purchase and achievement marks compare with exactly 1. Storing the quality index also
 * runs the applier; a change to sound is only stored until ApplySound is called.
 */
#include "game/shell/constants.h"

#include "engine/audio/audio_listener.h"
#include "engine/prefs/prefs.h"

namespace Corvane::Controlling::Core {

namespace {

// Fetched afresh on each call, so no reference to a replaced store is kept here.
engine::PreferenceStore& Store() { return engine::Prefs::Current(); }

// Any non-zero value is on, so a stored 2 reads as true.
bool GetFlag(const char* key, int defaultValue) { return Store().GetInt(key, defaultValue) != 0; }

void SetFlag(const char* key, bool value) {
  Store().SetInt(key, value ? Constants::TRUE_INTEGER_VALUE : Constants::FALSE_INTEGER_VALUE);
}

}  // namespace

bool Constants::Options::SoundActive() { return GetFlag(SOUND_ACTIVE_KEY, DEFAULT_SOUND_ACTIVE_VALUE); }
void Constants::Options::SetSoundActive(bool value) { SetFlag(SOUND_ACTIVE_KEY, value); }

bool Constants::Options::VibrationActive() { return GetFlag(VIBRATION_ACTIVE_KEY, DEFAULT_VIBRATION_ACTIVE_VALUE); }
void Constants::Options::SetVibrationActive(bool value) { SetFlag(VIBRATION_ACTIVE_KEY, value); }

int Constants::Options::QualitySettingIndex() {
  return Store().GetInt(QUALITY_SETTING_INDEX_KEY_NAME, DEFAULT_QUALITY_SETTING_INDEX);
}

void Constants::Options::SetQualitySettingIndex(int value) {
  Store().SetInt(QUALITY_SETTING_INDEX_KEY_NAME, value);
  // Stored first, so an applier that reads the option back sees the new index.
  if (s_qualitySettingApplier) s_qualitySettingApplier(value);
}

void Constants::Options::SetQualitySettingApplier(std::function<void(int)> applier) {
  s_qualitySettingApplier = std::move(applier);
}

int Constants::Options::CameraShakeCoefficientIndex() {
  return Store().GetInt(CAMERA_SHAKE_COEFFICIENT_INDEX_KEY_NAME, DEFAULT_CAMERA_SHAKE_COEFFICIENT_INDEX);
}

void Constants::Options::SetCameraShakeCoefficientIndex(int value) {
  Store().SetInt(CAMERA_SHAKE_COEFFICIENT_INDEX_KEY_NAME, value);
}

float Constants::Options::ComputeCameraShakeCoefficient() {
  const int index = CameraShakeCoefficientIndex();
  // The stored index is not clamped: -3 gives 0.5 and 7 gives 1.5.
  if (index <= 0) return 0.5f;
  if (index == 1) return 1.0f;
  return 1.5f;
}

void Constants::Options::ApplySound() { engine::AudioListener::SetPause(!SoundActive()); }

void Constants::Options::UpdateWithRemoteConfigValues() {}

std::string Constants::PlayerProfile::MakeGameKey(int gameId) {
  // A negative id keeps its sign: TEST_GAME_ID gives "Game_-111".
  return std::string("Game") + TAG_KEY_SEPARATOR + std::to_string(gameId);
}

std::string Constants::PlayerProfile::MakeLevelKey(int gameId, int levelId) {
  return MakeGameKey(gameId) + TAG_KEY_SEPARATOR + std::to_string(levelId);
}

int Constants::PlayerProfile::GetCurrentLevelId(int gameId) {
  // No separator goes before CURRENT_LEVEL_ID; adding one would lose the places already stored.
  return Store().GetInt(MakeGameKey(gameId) + CURRENT_LEVEL_ID, 0);
}

void Constants::PlayerProfile::SetCurrentLevelId(int gameId, int levelId) {
  Store().SetInt(MakeGameKey(gameId) + CURRENT_LEVEL_ID, levelId);
}

bool Constants::InAppPurchases::RemoveAds() { return Store().GetInt(REMOVE_ADS_KEY, 0) == TRUE_INTEGER_VALUE; }

void Constants::InAppPurchases::SetRemoveAds(bool value) {
  if (value) Store().SetInt(REMOVE_ADS_KEY, TRUE_INTEGER_VALUE);
}

bool Constants::Achievements::IsAchievementRewarded(const std::string& key) {
  // The key is used as passed, with no prefix added.
  return Store().GetInt(key, 0) == TRUE_INTEGER_VALUE;
}

void Constants::Achievements::SetAchievementRewarded(const std::string& key, int value) {
  Store().SetInt(key, value > 0 ? TRUE_INTEGER_VALUE : FALSE_INTEGER_VALUE);
}

}  // namespace Corvane::Controlling::Core
