/*
 * Plays out a duel whose result is largely fixed by the marks made while aiming. Activation closes
 * the input, lets the gang aim, then uses the marked damage to choose draw speeds, shot lags and
 * camera framing. Update polls the facts of the fight until the rules report an end, settles the
 * reputation once and starts the after-duel routine on the game. The handle of that routine is the
 * shared state: while it is set Update settles nothing more, deactivation uses it to stop the
 * routine, and the routine clears it before it hands over to the end-of-duel state.
 */
#include "game/duel/states/dueling_game_shootout_state.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/actors/character_definition.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/weapon_controller.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameters.h"
#include "game/duel/duel_events.h"
#include "game/duel/dueling_game.h"
#include "game/duel/gang.h"
#include "game/duel/level_parameters.h"
#include "game/feedback/haptics_manager.h"
#include "game/feedback/haptics_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/application_scene.h"
#include "game/shell/physics_simulator.h"

namespace corvane::Dueling::GameState {

namespace DuelEvents = Corvane::Dueling::DuelEvents;
using DuelEvents::Raise;
using Corvane::Dueling::DuelPerformanceType;
using Corvane::Dueling::PlayerProgress;

namespace {
float ShootoutNow() { return engine::Time::GameTime(); }
bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

const char* DuelingGameShootoutState::AnnouncementFor(DuelPerformanceType performance) {
  switch (performance) {
    case DuelPerformanceType::MissedAllShots: return "You Clumsy!";
    case DuelPerformanceType::Killed3GuysWithoutExplosives: return "Whoaaaa!!!";
    case DuelPerformanceType::DoubleDamage: return "Double Damage!";
    case DuelPerformanceType::ShotAllFourItems: return "Sharpshooter!";
    case DuelPerformanceType::NothingSpecial: break;
  }
  return "";
}

void DuelingGameShootoutState::OnActivate() {
  if (!_duelingGame) return;
  DuelingGame& game = *_duelingGame;
  Raise(DuelEvents::EnableExitToMenuButton, false);
  Raise(DuelEvents::EnableUiGameControls, false);
  // Synchronous: the shot the player is dragging is registered before the gang looks at the marks.
  Raise(DuelEvents::ForceRegisterPlayerShot);
  if (game.ActiveState() != this) return;  // the forced shot's handlers moved the game on

  // Taken after the forced shot, so that shot counts, and kept in a field because the announcement
  // is only raised once the fight is over.
  _duelPerformance = game.ComputeDuelPerformance();
  _endOfDuelWaitCo = {};
  // Must come before the player's marked damage is read below, since the gang's aimed shots are
  // part of what the player is marked with.
  game.MakeTheGangTargetThePlayer();
  Corvane::Dueling::Gang* gang = game.CurrentGang();
  Corvane::Dueling::PlayerCharacterController* player = game.Player();
  if (!gang || !player) return;
  gang->HideDeadIcons();
  gang->HideHealthbars();
  // A forecast from the marks, as no bullet has flown yet: marked damage equal to full health
  // already counts as a fall.
  const bool playerFalls = player->MarkedDamage() >= static_cast<float>(player->FullHealth());
  gang->SetAnimationSpeed(0.9f, 1.0f);
  if (playerFalls) {
    player->SetAnimationSpeed(0.9f);
    // The side that is going to win gets the head start. Here the gang's lags begin at 0 and the
    // player waits 0.1; in the other branch the player fires at 0 and no member before 0.1.
    gang->DispatchShots(0.0f, 0.3f);
    player->DispatchShots(0.1f);
  } else {
    player->SetAnimationSpeed(1.0f);
    gang->DispatchShots(0.1f, 0.3f);
    player->DispatchShots(0.0f);
  }

  const auto* playerKind = player->CharacterKind();
  const auto& gangKind = gang->Definition;
  const float playerWin = playerKind ? playerKind->ShootoutZoomFactorForWin : 1.0f;
  const float playerLose = playerKind ? playerKind->ShootoutZoomFactorForLose : 1.0f;
  const float gangWin = gangKind ? gangKind->ShootoutZoomFactorForWin : 1.0f;
  const float gangLose = gangKind ? gangKind->ShootoutZoomFactorForLose : 1.0f;
  Corvane::Controlling::Core::CameraParametersList framing;
  // Stricter than the opposite of playerFalls: a player who survives but is marked to be disarmed
  // draws with the winner's lags and still gets the losing framing.
  const bool playerWins = player->MarkedDamage() < static_cast<float>(player->FullHealth()) && !player->IsMarkedToBeDisarmed;
  if (playerWins) {
    // The zoom pairs the winner's win factor with the loser's lose factor. The distance is then
    // divided by the root of the gang's factor, so a gangLose of 4 halves it.
    framing = game.GetCameraTarget(playerWin, gangLose);
    // A factor of 0 or less would write an infinite or undefined distance.
    if (!framing.empty() && Usable(gangLose)) framing.front()->Distance /= std::sqrt(gangLose);
  } else {
    framing = game.GetCameraTarget(playerLose, gangWin);
    // Widens the view for a loss only while the result stays below 180 degrees: 60 becomes 90, but
    // 120 or more is left as it is.
    if (!framing.empty() && framing.front()->FieldOfView * 1.5f < 180.0f) framing.front()->FieldOfView *= 1.5f;
  }
  if (framing.empty()) return;
  framing.front()->TransitionSpeed = 2.5f;
  framing.front()->DistanceEasing = false;
  if (ApplicationScene* scene = game.Scene())
    if (auto* rig = scene->CurrentCameraController()) rig->SetTargetParameters(framing);
}

void DuelingGameShootoutState::OnDeactivate() {
  // Leaving the state early must end the routine too, or it would later activate the end of duel
  // from under another state.
  if (_endOfDuelWaitCo && _duelingGame) _duelingGame->StopCoroutine(_endOfDuelWaitCo);
  _endOfDuelWaitCo = {};
}

void DuelingGameShootoutState::Update() {
  if (!_duelingGame) return;
  DuelingGame& game = *_duelingGame;
  Corvane::Dueling::PlayerCharacterController* player = game.Player();
  Corvane::Dueling::Gang* gang = game.CurrentGang();
  if (!player || !gang) return;
  Corvane::Dueling::DuelRules& rules = game.Rules();
  // Stands before the check of the handle, so the mirroring goes on every frame of the after-duel
  // routine as well.
  rules.MirrorDuelReputation(player->Reputation());
  // A set handle means this duel is already settled; without this return the reputation would be
  // settled again each frame.
  if (_endOfDuelWaitCo) return;

  const Corvane::Dueling::ShootoutFacts facts = game.CurrentShootoutFacts();
  const Corvane::Dueling::ShootoutEnd end = Corvane::Dueling::DuelRules::ShootoutEndOf(facts);
  using Corvane::Dueling::ShootoutEnd;
  if (end == ShootoutEnd::StillShooting) return;
  if (end == ShootoutEnd::PlayerDown) {
    if (auto* haptics = ::HapticsManager::Instance())
      if (auto* registry = ::HapticsRegistry::Instance()) haptics->PlaySimpleHaptic(registry->PlayerDeath);
  } else if (end == ShootoutEnd::GangDown) {
    // The player's shots still planned are not fired at a gang that is already out.
    if (auto* weapon = player->Weapon()) weapon->ResetTargets();
  } else if (end == ShootoutEnd::BothStanding) {
    engine::Log::Message("******** Both parties are alive at the end of the duel ***** ");
  }
  // Settled before the player's count is reset, while the value mirrored above still belongs to
  // this duel.
  rules.SettleDuelReputation(end, facts.PlayerAlive);
  player->ResetReputation();
  const auto& level = game.LevelParameters();
  // The fallbacks equal the defaults of LevelParameters, so a game without a level plays the same
  // slow motion as a level that sets nothing.
  const float ts = level ? level->SlowMotionTimescale : 0.25f;
  const float pre = level ? level->SlowMotionEntryDuration : 0.0f;
  const float duration = level ? level->SlowMotionDuration : 2.5f;
  const float post = level ? level->SlowMotionExitDuration : 1.0f;
  _endOfDuelWaitCo = game.StartCoroutine(WaitAfterOnePartyIsEliminated(ts, pre, duration, post));
}

// Falls in a line from 1 to ts over pre, holds ts for duration, then climbs back to 1 over post.
// With ts 0.25, pre 0, duration 2.5 and post 1, the speed at 3.0 s is 0.25 + 0.75 x 0.5 = 0.625.
// The tests on pre and post keep a phase of zero length from dividing by zero.
float DuelingGameShootoutState::SlowMotionSpeedAt(float elapsed, float ts, float pre, float duration, float post) {
  if (pre > 0.0f && elapsed < pre) return 1.0f - (1.0f - ts) * elapsed / pre;
  if (elapsed < pre + duration) return ts;
  if (post > 0.0f && elapsed < pre + duration + post) return ts + (1.0f - ts) * (elapsed - pre - duration) / post;
  return 1.0f;
}

// A linear ramp between 1 and ts passes (ts + 1) / 2 of its length in physics time. With P 3, ts
// 0.25, pre 0, duration 2.5 and post 1 the pause is 3 - 0.625 - 0.625 = 1.75 s.
float DuelingGameShootoutState::FinalPause(float P, float ts, float pre, float duration, float post) {
  return P - pre * (ts + 1.0f) / 2.0f - ts * duration - (ts + 1.0f) * post / 2.0f;
}

engine::Coroutine DuelingGameShootoutState::WaitAfterOnePartyIsEliminated(float timescale, float pre, float duration,
                                                                          float post) {
  DuelingGame* game = _duelingGame;
  if (!game) co_return;
  const char* text = AnnouncementFor(_duelPerformance);
  if (*text) Raise(DuelEvents::DuelPerformanceAnnouncement, std::string(text));

  Corvane::Dueling::PlayerCharacterController* player = game->Player();
  const float ts = timescale;
  // Without an active player the physics speed is left alone and only the middle phase is waited
  // out.
  if (!player || !player->IsActive()) {
    co_await engine::WaitForSeconds(duration);
  } else {
    const float start = ShootoutNow();
    const float end = start + pre + duration + post;
    while (ShootoutNow() < end) {
      Corvane::Core::PhysicsSimulator::SimulationSpeed = SlowMotionSpeedAt(ShootoutNow() - start, ts, pre, duration, post);
      co_await engine::WaitForEndOfFrame();
    }
  }
  // Looked up again because seconds have passed since the first look, and the pause depends on
  // whether the player stands now.
  player = game->Player();
  const auto& level = game->LevelParameters();
  const bool standing = player && player->IsActive();
  const float P = level ? (standing ? level->PostShootoutDurationIfWon : level->PostShootoutDurationIfLost) : 0.0f;
  const float pause = FinalPause(P, ts, pre, duration, post);
  // Long phases can use up P and make the pause negative; the routine then still gives up one
  // frame before it moves on.
  if (pause > 0.0f) co_await engine::WaitForSeconds(pause);
  else co_await engine::NextFrame();
  // Cleared before Activate: if the switch deactivates this state, OnDeactivate finds no handle
  // and does not stop the routine that is making the switch.
  _endOfDuelWaitCo = {};
  if (_duelingGame) _duelingGame->EndOfDuelState->Activate();
}

}  // namespace corvane::Dueling::GameState
