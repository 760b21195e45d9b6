#include "game/screens/dueling_game_scene.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/shell/i_progression.h"

namespace Corvane::Dueling {

void DuelingGameScene::Initialize() {
  ApplicationScene::Initialize();
  auto* registry = Corvane::Controlling::Core::AudioRegistry::Instance();
  auto* audio = Corvane::Controlling::Core::AudioManager::Instance();
  if (registry && audio) audio->PlayMusic(registry->Ambience);
  if (auto* progression = Progression()) progression->PrepareHighestUnfinishedLevel();
}

void DuelingGameScene::DebugLog(const std::string& str) { engine::Log::Message(str); }

}  // namespace Corvane::Dueling

DUEL_REGISTER_COMPONENT(Corvane::Dueling::DuelingGameScene, "DuelingGameScene",
                        [](engine::TypeBuilder<Corvane::Dueling::DuelingGameScene>& t) { t.Base<ApplicationScene>(); });
