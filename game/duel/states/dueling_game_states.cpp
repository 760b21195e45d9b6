/*
 * Carries a level through its states around the shootout. Level start equips the player, frames
 * the duel and announces the level. Each duel then begins with the preparation, which resets it
 * and waits for the camera, followed by the countdown and the player's input, which is polled
 * until the rules call for the shootout. The end of the duel branches to level failed, level
 * complete or the next gang, and the last of these leads back to the preparation. The states keep
 * almost nothing themselves: they work on the shared DuelingGame and tell the interface what to
 * show through events.
 */
#include "game/duel/states/dueling_game_states.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameters.h"
#include "game/duel/duel_events.h"
#include "game/duel/dueling_game.h"
#include "game/duel/gang.h"
#include "game/duel/level_parameters.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/services/analytics_manager.h"
#include "game/shell/application_scene.h"
#include "game/shell/i_game_host.h"
#include "game/shell/view_state.h"

namespace corvane::Dueling::GameState {

namespace DuelEvents = Corvane::Dueling::DuelEvents;
using DuelEvents::Raise;
using Corvane::Dueling::PlayerProgress;

namespace {
// Null when there is no scene, which the preparation state treats as a camera that has already
// arrived.
Corvane::Dueling::CameraController* Rig(const DuelingGame& game) {
  ApplicationScene* scene = game.Scene();
  return scene ? scene->CurrentCameraController() : nullptr;
}
float Now() { return engine::Time::GameTime(); }
// Takes a pointer to a registry member rather than the clips, so the registry is looked up at the
// moment of playing and a missing registry or audio manager just means silence.
void PlayGameSfx(const Corvane::Controlling::Core::AudioRegistry::Variants Corvane::Controlling::Core::AudioRegistry::*slot) {
  auto* registry = Corvane::Controlling::Core::AudioRegistry::Instance();
  auto* audio = Corvane::Controlling::Core::AudioManager::Instance();
  if (registry && audio) audio->PlayGameSfxOneShotRandom(registry->*slot);
}
}  // namespace

// Gives the neutral framing, both zoom factors 1, to the view state and to the camera rig, so the
// two agree on the target. The view state takes the first entry alone, the rig the whole list.
// Without a framing or a scene both keep what they had.
void HandOverDuelCamera(DuelingGame& game) {
  auto parameters = game.GetCameraTarget(1, 1);
  if (parameters.empty()) return;
  ApplicationScene* scene = game.Scene();
  if (!scene) return;
  if (scene->CurrentViewState) scene->CurrentViewState->TargetCameraParameters = parameters.front();
  if (auto* rig = scene->CurrentCameraController()) rig->SetTargetParameters(parameters);
}

DuelingGameStateBase::DuelingGameStateBase(DuelingGame& game) : GameState(game), _duelingGame(&game) {}

void DuelingGameLevelStartState::OnActivate() {
  if (!_duelingGame) return;
  DuelingGame& game = *_duelingGame;
  Corvane::Controlling::Core::IGameHost* host = game.Host();
  Corvane::Dueling::PlayerCharacterController* player = game.Player();
  if (host && player) {
    auto current = host->GetCurrentWeaponDefinition();
    Corvane::Dueling::WeaponController* held = player->Weapon();
    const std::string heldId = held && held->Definition ? held->Definition->Id : std::string();
    // Swaps the gun only when the one in hand is neither the weapon stored in the progress nor the
    // one the host offers. Empty hands give an empty id, which differs from any named weapon. The
    // second comparison avoids building a copy of the gun already held.
    if (current && heldId != PlayerProgress::GetCurrentWeaponId() && current->Id != heldId) {
      // A player without a holster carries the new gun under their own transform.
      engine::Transform* holster = player->HolsterProxy ? player->HolsterProxy.Get() : &player->transform();
      Corvane::Dueling::WeaponController* weapon = current->Create({0, 0, 0}, {0, 0, 0}, holster);
      if (weapon) {
        player->SetWeapon(weapon);
        // A gun the player did not take would stay in the scene, one more every level.
        if (player->Weapon() != weapon) weapon->Destroy();
      }
    }
  }
  game.LevelStartTime = Now();
  HandOverDuelCamera(game);
  Raise(DuelEvents::ShowIngameStoreCanvas);
  const auto& level = game.LevelParameters();
  if (level && !level->LevelIntroAnnouncements.empty()) {
    // One text is drawn at random for each level start; the check above guarantees there is at
    // least one to draw from.
    const int index = engine::Random::Range(0, static_cast<int>(level->LevelIntroAnnouncements.size()));
    const std::string& text = level->LevelIntroAnnouncements[index];
    Raise(level->LevelIntroAnnouncementHeartbeat ? DuelEvents::ShowLevelAnnouncementWithHeartbeat
                                                 : DuelEvents::ShowLevelAnnouncement,
          text);
  }
  if (host) {
    if (auto* analytics = Corvane::Integration::AnalyticsManager::Instance())
      analytics->SendLevelStartEvent(host->GetCurrentLevelNo());
    engine::Log::Message("Reputation to pass this level is " +
                         std::to_string(host->GetReputationToPassCurrentLevel()));
    engine::Log::Message("Enemy Health Multiplier at this level is " +
                         Corvane::Core::FloatText(host->GetEnemyHealthMultiplierForCurrentLevel()));
  }
}

void DuelingGameCountdownState::OnActivate() {
  if (!_duelingGame) return;
  // The aiming clock is stopped before the controls open and the game starts, so no aiming time
  // from an earlier duel runs on into this one.
  _duelingGame->Rules().StopAimingClock();
  Raise(DuelEvents::StartCountdown);
  Raise(DuelEvents::EnableUiGameControls, true);
  Raise(DuelEvents::EnableExitToMenuButton, true);
  Raise(DuelEvents::HideLevelAnnouncement);
  _duelingGame->StartGame();
}

void DuelingGamePlayerInputState::OnActivate() {
  if (!_duelingGame) return;
  // The total aiming time counts from the player's first input, so no clock may already be running
  // when this state begins.
  _duelingGame->Rules().StopAllClocks();
  Raise(DuelEvents::EnableUiGameControls, true);
  Raise(DuelEvents::EnableExitToMenuButton, true);
}

void DuelingGamePlayerInputState::Update() {
  if (!_duelingGame) return;
  DuelingGame& game = *_duelingGame;
  if (!game.Player() || !game.CurrentGang()) return;
  // The rules alone decide when aiming is over; this state hands them the time and fresh facts
  // each frame and acts on any trigger but None.
  if (game.Rules().ShootoutTriggerAt(Now(), game.CurrentAimingFacts()) != Corvane::Dueling::ShootoutTrigger::None)
    game.ActivateShootoutState();
}

void DuelingGameDuelPreparationState::OnActivate() {
  if (!_duelingGame) return;
  // Start of the time limit that Update applies to the camera's arrival.
  m_startedAt = Now();
  // The duel is reset before the camera is given its target, so the framing is asked for with the
  // actors back in place.
  _duelingGame->ResetCurrentDuel();
  HandOverDuelCamera(*_duelingGame);
  Raise(DuelEvents::HideIngameStoreCanvas);
}

void DuelingGameDuelPreparationState::Update() {
  if (!_duelingGame) return;
  Corvane::Dueling::CameraController* rig = Rig(*_duelingGame);
  // With no rig there is nothing to wait for, so the countdown starts on the first update. The
  // return keeps the time limit below from starting it a second time in the same frame.
  if (!rig || rig->IsCloseToDestination()) {
    _duelingGame->StartCountdown();
    return;
  }
  // The camera may never count as close (a destination it cannot reach to the tolerance); the next duel must
  // still begin.
  if (Now() - m_startedAt >= _duelingGame->CameraArrivalTimeLimit) {
    engine::Log::Warning("The camera did not reach the duel framing within " +
                         Corvane::Core::FloatText(_duelingGame->CameraArrivalTimeLimit) +
                         " s; starting the countdown anyway");
    _duelingGame->StartCountdown();
  }
}

void DuelingGameEndOfDuelState::OnActivate() {
  if (!_duelingGame) return;
  DuelingGame& game = *_duelingGame;
  Raise(DuelEvents::EnableExitToMenuButton, false);
  Raise(DuelEvents::ShootoutCompleted);
  Corvane::Dueling::PlayerCharacterController* player = game.Player();
  Corvane::Controlling::Core::IGameHost* host = game.Host();
  // The player's fall is tested first, so a player who is down fails the level even with enough
  // reputation to pass.
  if (!player || !player->IsActive()) {
    game.LevelFailedState->Activate();
  } else if (host && game.Rules().LevelPassed(host->GetReputationToPassCurrentLevel())) {
    game.LevelCompleteState->Activate();
  } else {
    // The target moves on before the preparation is activated, because that state resets and
    // frames whichever gang is current. A level without a host also comes this way, as it has no
    // reputation to compare with.
    game.SetTargetToNextGang();
    game.DuelPreparationState->Activate();
  }
}

void DuelingGameLevelCompleteState::OnActivate() {
  if (!_duelingGame) return;
  // The chest progress a level earns and its completion are one change of the store.
  engine::ChangeGroup completion(engine::Prefs::CurrentShared());
  PlayerProgress::IncrementRewardProgress(PlayerProgress::REWARD_PROGRESS_PER_COMPLETED_LEVEL);
  Raise(DuelEvents::EnableExitToMenuButton, true);
  PlayGameSfx(&Corvane::Controlling::Core::AudioRegistry::LevelComplete);
  // Set before the host is told, so the finish time is already in place for whatever the host does
  // in that call.
  _duelingGame->LevelFinishTime = Now();
  if (auto* host = _duelingGame->Host()) host->CompleteCurrentLevel();
}

// Mirrors the completed level without the reward progress, so a failed level adds nothing to the
// chest here.
void DuelingGameLevelFailedState::OnActivate() {
  if (!_duelingGame) return;
  Raise(DuelEvents::EnableExitToMenuButton, true);
  PlayGameSfx(&Corvane::Controlling::Core::AudioRegistry::LevelFailed);
  _duelingGame->LevelFinishTime = Now();
  if (auto* host = _duelingGame->Host()) host->FailCurrentLevel();
}

}  // namespace corvane::Dueling::GameState
