#pragma once
// A random clip of one audio-registry list, on the game-effect channels; nothing without the managers.
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"

namespace Corvane::Dueling {

inline void PlayRandomSound(Controlling::Core::AudioRegistry::Variants Controlling::Core::AudioRegistry::*list) {
  auto* registry = Controlling::Core::AudioRegistry::Instance();
  auto* audio = Controlling::Core::AudioManager::Instance();
  if (registry && audio) audio->PlayGameSfxOneShotRandom(registry->*list);
}

}  // namespace Corvane::Dueling
