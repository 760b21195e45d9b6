/*
 * Runs the duel's scene on top of ApplicationScene: start-up turns on the ambience and readies the
 * progression, and after that each frame compares the player's UI scale with the one last applied.
 * Because it polls, a scale changed during the duel reaches the screens on the next Update without
 * an event.
 */
#include "game/screens/dueling_game_scene.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/i_progression.h"

namespace Corvane::Dueling {

void DuelingGameScene::Initialize() {
  ApplicationScene::Initialize();
  auto* registry = Corvane::Controlling::Core::AudioRegistry::Instance();
  auto* audio = Corvane::Controlling::Core::AudioManager::Instance();
  if (registry && audio) audio->PlayMusic(registry->Ambience);
  if (auto* progression = Progression()) progression->PrepareHighestUnfinishedLevel();
}

void DuelingGameScene::Update() {
  ApplicationScene::Update();
  // m_textScale starts at 0, so a scale of 1.0 is applied on the first Update; later frames that
  // still read 1.0 skip the walk over the canvases.
  if (const float scale = PlayerProgress::UiScale(); scale != m_textScale) ApplyTextScale(scale);
}

void DuelingGameScene::ApplyTextScale(float scale) {
  m_textScale = scale;
  // Screen canvases only: a world-space one (an enemy's bar) grows with its own units.
  for (engine::Canvas* canvas : gameObject().GetComponentsInChildren<engine::Canvas>(true))
    if (canvas->isRootCanvas() && canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay)
      canvas->textScale = scale;
}

void DuelingGameScene::DebugLog(const std::string& str) { engine::Log::Message(str); }

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::DuelingGameScene, "DuelingGameScene",
                        [](engine::TypeBuilder<Corvane::Dueling::DuelingGameScene>& t) { t.Base<ApplicationScene>(); });
