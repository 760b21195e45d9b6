/*
 * Decides on entry to the gameplay view between preparing the current game and resuming the duel,
 * using a flag that holds for one entry. The other view states add no behaviour and are only
 * registered here, so that content can name them.
 */
#include "game/screens/duel_view_states.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "game/duel/duel_events.h"
#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"
#include "game/shell/application_scene.h"
#include "game/shell/i_game.h"
#include "game/shell/i_progression.h"

namespace Corvane::Dueling {

void DuelingGameGameplayViewState::OnViewStateEntry() {
  // The progression of the scene this view state belongs to.
  Corvane::Controlling::Core::IProgression* progression = Scene ? Scene->Progression() : nullptr;
  Corvane::Controlling::Core::IGame* game = progression ? progression->CurrentGame() : nullptr;
  // The flag is copied and cleared before the game is checked, so even an entry that fails uses up
  // the request and a later one prepares normally.
  const bool resume = m_resumeOnNextEntry;
  m_resumeOnNextEntry = false;
  if (!game) {
    engine::Log::Error("The gameplay view was entered without a current game to prepare.");
    return;
  }
  if (!resume) {
    game->PrepareGame();
    return;
  }
  if (auto* bus = Corvane::Core::EventManager::Instance()) {
    // The store canvas is told to hide before the level is told to start.
    bus->DispatchEvent(DuelEvents::HideIngameStoreCanvas);
    bus->DispatchEvent(DuelEvents::StartLevel);
  }
}

}  // namespace Corvane::Dueling

// Every duel view state reads the fields of a view state.
#define DUEL_REGISTER_VIEW_STATE(Type)                                                                          \
  ENGINE_REGISTER_COMPONENT(Corvane::Dueling::Type, #Type, [](engine::TypeBuilder<Corvane::Dueling::Type>& t) { \
    t.Base<Corvane::Controlling::Core::ViewState>();                                                            \
  })
// The macro turns the class name into the registered name, so renaming a class also changes the
// name content must use.
DUEL_REGISTER_VIEW_STATE(DuelingGameGameplayViewState);
DUEL_REGISTER_VIEW_STATE(MainMenuViewState);
DUEL_REGISTER_VIEW_STATE(StoreViewState);
DUEL_REGISTER_VIEW_STATE(GameSettingsViewState);
DUEL_REGISTER_VIEW_STATE(LevelSuccessViewState);
DUEL_REGISTER_VIEW_STATE(LevelFailedViewState);
DUEL_REGISTER_VIEW_STATE(DailyRewardViewState);
