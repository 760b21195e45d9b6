/*
 * Turns each play request into a turn on one of three channel pools. Calls that take a variant
 * list first choose an entry through PickVariant, then join the single-clip path, where
 * TakeChannel chooses the channel and moves that pool's index on. Music becomes the channel's own
 * looping clip, while effects go out as one-shots. OnManagerAwake has to run first: until then the
 * pools are empty and a request ends in a warning.
 */
#include "game/feedback/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/progress/player_progress.h"

namespace Corvane::Controlling::Core {

void AudioManager::OnManagerAwake() {
  // The counts are read only here, so changing one afterwards does not resize its pool.
  CreateChannels(_musicChannels, _idleMusicChannelIndex, MusicChannelCount, "Music Channel ");
  CreateChannels(_gameSfxChannels, _idleGameSfxChannelIndex, GameSfxChannelCount, "Game SFX Channel ");
  CreateChannels(_uiSfxChannels, _idleUiSfxChannelIndex, UiSfxChannelCount, "Ui SFX Channel ");
  // Reads the stored option and sends it through the clamp, which also writes it back: a stored
  // 1.5 would be applied and saved as 1.
  SetVolume(Dueling::PlayerProgress::Volume());
}

void AudioManager::CreateChannels(Pool& pool, int& idleIndex, int count, const std::string& namePrefix) {
  idleIndex = 0;
  pool.clear();
  // Names count from 1. A count of 0 or less leaves the pool empty, which TakeChannel answers with
  // a warning.
  for (int k = 1; k <= count; ++k) {
    engine::GameObject* channel = world().CreateGameObject(namePrefix + std::to_string(k), &transform());
    auto* source = channel->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    pool.emplace_back(source);
  }
}

engine::AudioSource* AudioManager::TakeChannel(Pool& pool, int& idleIndex, const char* poolName) {
  // Has to come before the modulo below, which would divide by zero on an empty pool.
  if (pool.empty()) {
    engine::Log::Warning(std::string("AudioManager has no ") + poolName + " channel; the sound is not played");
    return nullptr;
  }
  engine::AudioSource* channel = pool[idleIndex % pool.size()].Get();
  // Moves on before the null check, so a lost channel costs one request and the next request tries
  // its neighbour. With 5 channels, index 4 wraps to (4 + 1) % 5 = 0.
  idleIndex = static_cast<int>((idleIndex + 1) % pool.size());
  if (!channel) engine::Log::Warning(std::string("An AudioManager ") + poolName + " channel is gone; the sound is not played");
  return channel;
}

void AudioManager::PlayMusic(const AudioClipData& data) {
  engine::AudioSource* channel = TakeChannel(_musicChannels, _idleMusicChannelIndex, "music");
  if (!channel) return;
  channel->SetClip(data.Clip);
  channel->SetVolume(data.PickVolume());
  channel->SetLoop(true);
  channel->Play();
}

void AudioManager::PlayOneShotOn(Pool& pool, int& idleIndex, const char* poolName, const AudioClipData& data) {
  if (engine::AudioSource* channel = TakeChannel(pool, idleIndex, poolName))
    channel->PlayOneShot(data.Clip, data.PickVolume());
}

void AudioManager::PlayGameSfxOneShot(const AudioClipData& data) {
  PlayOneShotOn(_gameSfxChannels, _idleGameSfxChannelIndex, "game SFX", data);
}

void AudioManager::PlayUiSfxOneShot(const AudioClipData& data) {
  PlayOneShotOn(_uiSfxChannels, _idleUiSfxChannelIndex, "UI SFX", data);
}

const AudioClipData* AudioManager::PickVariant(const std::vector<AudioClipData>& dataArray, const char* operation) {
  if (dataArray.empty()) {
    engine::Log::Warning(std::string("AudioManager.") + operation + " was given no variant; nothing is played");
    return nullptr;
  }
  // Relies on the integer Range leaving out its upper end: with 3 variants the index has to be 0,
  // 1 or 2. The result points into the caller's list, so it holds only while that list is
  // unchanged.
  return &dataArray[engine::Random::Range(0, static_cast<int>(dataArray.size()))];
}

void AudioManager::PlayMusicRandom(const std::vector<AudioClipData>& dataArray) {
  if (const AudioClipData* data = PickVariant(dataArray, "PlayMusicRandom")) PlayMusic(*data);
}

void AudioManager::PlayGameSfxOneShotRandom(const std::vector<AudioClipData>& dataArray) {
  if (const AudioClipData* data = PickVariant(dataArray, "PlayGameSfxOneShotRandom")) PlayGameSfxOneShot(*data);
}

void AudioManager::PlayUiSfxOneShotRandom(const std::vector<AudioClipData>& dataArray) {
  if (const AudioClipData* data = PickVariant(dataArray, "PlayUiSfxOneShotRandom")) PlayUiSfxOneShot(*data);
}

void AudioManager::SetVolume(float value) {
  float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  // Listener and stored option get the same clamped value, so what is heard now matches what the
  // next start restores.
  engine::AudioListener::SetVolume(clamped);
  Dueling::PlayerProgress::SetVolume(clamped);
}

void AudioManager::SetPause(bool value) { engine::AudioListener::SetPause(value); }

}  // namespace Corvane::Controlling::Core

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::AudioManager, "AudioManager",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::AudioManager>& t) {
                            using M = Corvane::Controlling::Core::AudioManager;
                            t.Field("MusicChannelCount", &M::MusicChannelCount)
                                .Field("GameSfxChannelCount", &M::GameSfxChannelCount)
                                .Field("UiSfxChannelCount", &M::UiSfxChannelCount)
                                .Field("UIButtonClickSfx", &M::UIButtonClickSfx);
                          });
