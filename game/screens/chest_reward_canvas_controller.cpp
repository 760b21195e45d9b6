/*
 * Runs the chest from one flag, m_rewardShown: ShowReward raises it once a weapon is held in
 * m_reward, and the tap, collect and continue requests do nothing until then. Two reveal values
 * drive the picture, one for the chest and one for the reward inside it. Collecting only writes
 * the store and leaves the chest open; continuing closes it and moves on to the next level.
 * CloseChest lowers the flag but keeps m_reward, so a set m_reward alone does not mean that the
 * chest is open.
 */
#include "game/screens/chest_reward_canvas_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/weapon_definition.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/screens/gameplay_entry.h"
#include "game/screens/screen_events.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_progression.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

using Registry = Controlling::Core::AudioRegistry;

// The slot is a pointer to member, so the registry is looked up at the moment of playing. Without
// a registry or an audio manager the screen stays silent and carries on.
void PlaySound(Registry::Variants Registry::*slot) {
  auto* registry = Registry::Instance();
  auto* audio = Controlling::Core::AudioManager::Instance();
  if (registry && audio) audio->PlayGameSfxOneShotRandom(registry->*slot);
}

void SetActive(engine::Component* part, bool active) {
  if (part) part->gameObject().SetActive(active);
}

}  // namespace

// The chest is closed after the base class has run, so it starts shut whatever reveal value the
// base left.
void ChestRewardCanvasController::OnEnable() {
  RevealedCanvasController::OnEnable();
  CloseChest();
  Listen(true);
}

void ChestRewardCanvasController::OnDisable() { Listen(false); }

// Enabling and disabling run through the same list with `on` flipped, so an event added here is
// also dropped on disable.
void ChestRewardCanvasController::Listen(bool on) {
  Core::Subscriptions each(on);
  each(ScreenEvents::ShowRewardClaimScreen, this, &ChestRewardCanvasController::ShowReward);
}

void ChestRewardCanvasController::Show() { gameObject().SetActive(true); }

// The flag goes down before the object is switched off, which is what makes a repeated continue
// return early.
void ChestRewardCanvasController::Hide() {
  CloseChest();
  gameObject().SetActive(false);
}

void ChestRewardCanvasController::CloseChest() {
  m_rewardShown = false;
  SetRevealValue(0);
  SetRevealRewardValue(0);
}

// Both early returns come before any reveal value is touched, so a request without a weapon does
// not open the chest.
void ChestRewardCanvasController::ShowReward() {
  Controlling::Core::IProgression* progression = Progression();
  if (!progression || !progression->IsThereWeaponToReward()) {
    engine::Log::Warning("The reward chest was asked to open with no reward weapon left.");
    return;
  }
  // The weapon is kept for the whole visit: collecting writes the id of the weapon that was shown,
  // without asking the progression again.
  m_reward = progression->GetCurrentReward();
  if (!m_reward) return;  // the manager has logged why
  PlaySound(&Registry::RewardScreenReveal);
  SetRevealValue(1);
  // The chest is up but the reward still covered: 0 keeps the panel hidden and the tap button
  // visible until the player taps.
  SetRevealRewardValue(0);
  if (RewardImage) {
    RewardImage->sprite = m_reward->RewardImage;
    RewardImage->color = m_reward->RewardImageColor;
  }
  if (RewardNameText) RewardNameText->text = m_reward->Name;
  // The offer is recorded as the chest appears, before the tap, so it counts even if the player
  // never uncovers the reward.
  PlayerProgress::SetRewardAsOffered(m_reward->Id);
  m_rewardShown = true;
}

void ChestRewardCanvasController::UserRequestRevealReward() {
  if (m_rewardShown) SetRevealRewardValue(1);
}

// The flag stays raised here, because UserRequestContinue needs it to leave the screen afterwards.
void ChestRewardCanvasController::UserRequestCollectReward() {
  if (!m_rewardShown || !m_reward) return;
  PlaySound(&Registry::RewardClaimed);
  // The weapon, the emptied chest and the claim are one change of the store: all of them survive a crash or none.
  engine::ChangeGroup claim(engine::Prefs::CurrentShared());
  PlayerProgress::SetCurrentWeaponId(m_reward->Id);
  PlayerProgress::SetRewardProgress(0.0f);
  // Its store checkpoint runs once the group ends, and covers all of it.
  PlayerProgress::SetRewardAsClaimed(m_reward->Id);
}

// The order matters: the store is written and checkpointed first, then the chest closes, then the
// next level is prepared, and only then does the transition to gameplay begin. After a collect the
// progress is already 0, and writing it again changes nothing.
void ChestRewardCanvasController::UserRequestContinue() {
  if (!m_rewardShown) return;  // a second press while the next level is on its way
  PlayerProgress::SetRewardProgress(0.0f);
  // A declined reward writes no claimed flag, whose checkpoint would cover the emptied chest: without this one
  // a crash here could bring the full chest back, or lose the offer just made.
  engine::Prefs::Current().Checkpoint();
  Hide();
  Controlling::Core::IProgression* progression = Progression();
  if (progression) progression->PrepareNextLevel();
  GoToGameplayThroughTransition(progression, GameplayViewState.Get(), "reward chest");
}

// The animator is optional: its integer is set only if the controller has a parameter of that
// name. The panel and the tap button are switched either way, so the reward can be uncovered
// without an animation. A value of 1 shows the panel and hides the button; 0 does the reverse.
void ChestRewardCanvasController::SetRevealRewardValue(int value) {
  engine::Animator* animator = AnimationController.Get();
  if (animator && animator->controller() && !RevealRewardParameterName.empty() &&
      animator->controller()->FindParameter(RevealRewardParameterName) >= 0)
    animator->SetInteger(RevealRewardParameterName, value);
  SetActive(RewardPanel.Get(), value == 1);
  SetActive(TapToOpenButton.Get(), value != 1);
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::ChestRewardCanvasController, UserRequestRevealReward);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::ChestRewardCanvasController, UserRequestCollectReward);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::ChestRewardCanvasController, UserRequestSkipReward);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::ChestRewardCanvasController, UserRequestContinue);
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::ChestRewardCanvasController,
                          "ChestRewardCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::ChestRewardCanvasController>& t) {
                            using S = Corvane::Dueling::CanvasControllers::ChestRewardCanvasController;
                            // The base registration brings in the inherited fields. The strings
                            // are the names content uses, so they have to stay in step with it
                            // even if a member is renamed.
                            t.Base<Corvane::Dueling::CanvasControllers::RevealedCanvasController>()
                                .Field("RevealRewardParameterName", &S::RevealRewardParameterName)
                                .Field("TapToOpenText", &S::TapToOpenText)
                                .Field("RewardImage", &S::RewardImage)
                                .Field("RewardNameText", &S::RewardNameText)
                                .Field("RewardPanel", &S::RewardPanel)
                                .Field("ContinueButton", &S::ContinueButton)
                                .Field("NoThanksButton", &S::NoThanksButton)
                                .Field("TapToOpenButton", &S::TapToOpenButton)
                                .Field("GameplayViewState", &S::GameplayViewState);
                          });
