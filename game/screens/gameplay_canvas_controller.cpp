/*
 * Turns a vertical drag into a shot and shows the duel's state around it. Targets arrive over the
 * event bus and are laid out as markers along the aiming bar; a drag fills the bar, and its end,
 * by release, deadline or force, picks a target from that layout and raises RegisterPlayerShot.
 * The bus also starts and ends the round, switches the controls and sets the deadline Update
 * watches. Marker indexes must stay aligned with the layout, and the fill must be read before it
 * is cleared.
 */
#include "game/screens/gameplay_canvas_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/actor_events.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_controller.h"
#include "game/duel/duel_events.h"
#include "game/duel/level_parameters.h"
#include "game/duel/shot_aim.h"
#include "game/duel/shot_target_list.h"
#include "game/progress/player_progress.h"
#include "game/progression/progression_events.h"
#include "game/screens/countdown_canvas_controller.h"
#include "game/screens/reveal.h"
#include "game/screens/shot_target_marker.h"
#include "game/shell/application_scene.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_game.h"
#include "game/shell/i_progression.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {

using P = PlayerProgress;

// Gives 0 for no weapon, no definition or a negative magazine size, so a result above 0 also
// proves that the weapon pointer can be used, which Update relies on.
int Capacity(const WeaponController* weapon) {
  return weapon && weapon->Definition ? std::max(weapon->Definition->MagazineCapacity, 0) : 0;
}

}  // namespace

// --- set-up and the bus ------------------------------------------------------------------------------------

void GameplayCanvasController::OnEnable() {
  ViewStateCanvasController::OnEnable();
  _isControlsEnabled = false;
  // Before ::, name lookup skips data members, so AimingBar:: reaches the helpers of that name
  // while plain AimingBar is the bar's own reference.
  m_currentShotControlEndTime = AimingBar::DEADLINE_NEXT_FRAME;
  // The trail instance is kept across enables. Without a template _trail stays null, and the drag
  // code simply skips it.
  if (!_trail && TrailTemplate) {
    if (engine::GameObject* go = TrailTemplate.Instantiate(world())) _trail = go->GetComponentInChildren<engine::TrailRenderer>(true);
    if (!_trail) engine::Log::Warning("GameplayCanvasController: the trail template has no TrailRenderer.");
  }
  if (_trail) _trail->gameObject().SetActive(false);
  CreateMarkerPool();
  // Markers kept from an earlier enable stay off until the next UpdateShotTargets lays them out
  // again.
  for (const auto& marker : m_Markers)
    if (marker) marker->gameObject().SetActive(false);
  HideControlGui();
  Listen(true);
}

void GameplayCanvasController::OnDisable() {
  Listen(false);
  // A drag cut off by disabling the screen is dropped without a shot; an OnEndDrag arriving later
  // finds the flag clear and returns.
  _didStartDrag = false;
  if (InputArea) InputArea->raycastTarget = false;
}

// One list serves both directions, attaching when on is true and detaching when it is false, so a
// handler added here cannot be forgotten in OnDisable.
void GameplayCanvasController::Listen(bool on) {
  using G = GameplayCanvasController;
  Core::Subscriptions listen(on);
  auto each = [&](const auto& event, auto op) { listen(event, this, op); };
  each(ActorEvents::HitZoneAnnouncement, &G::ShowAnnouncement);
  each(DuelEvents::UpdateShotTargets, &G::SetTargetsOnAimingBar);
  each(DuelEvents::EnableExitToMenuButton, &G::EnableMenuButton);
  each(DuelEvents::ShowIngameStoreCanvas, &G::OnIngameStoreShown);
  each(DuelEvents::HideIngameStoreCanvas, &G::OnIngameStoreHidden);
  each(DuelEvents::CurrentShotEndTime, &G::SetCurrentShotEndTime);
  each(DuelEvents::ForceRegisterPlayerShot, &G::ForceRegisterPlayerShot);
  each(DuelEvents::EnableUiGameControls, &G::EnableGameControls);
  each(Core::ProgressionEvents::LevelCompleted, &G::OnLevelCompleted);
  each(Core::ProgressionEvents::LevelFailed, &G::OnLevelFailed);
  // StartLevel and StartCountdown both lead to ShowControlGui, so its set-up can run more than
  // once before the first shot and has to bear repeating.
  each(DuelEvents::StartLevel, &G::ShowControlGui);
  each(DuelEvents::StartCountdown, &G::ShowControlGui);
  each(DuelEvents::StartCountdown, &G::ShowCountdownGui);
  each(DuelEvents::ShootoutCompleted, &G::HideControlGui);
  // The listener here is the countdown canvas, not this screen, so the reference has to be the
  // same at OnDisable as it was at OnEnable for the detach to match.
  if (CountdownCanvas)
    listen(DuelEvents::PlayerFirstInput, CountdownCanvas.Get(), &CountdownCanvasController::CancelCountdown);
  each(DuelEvents::DuelPerformanceAnnouncement, &G::ShowPlayerPerformanceAnnouncement);
  each(DuelEvents::ShowLevelAnnouncementWithHeartbeat, &G::ShowLevelAnnouncementWithHeartbeat);
  each(DuelEvents::ShowLevelAnnouncement, &G::ShowLevelAnnouncement);
  each(DuelEvents::HideLevelAnnouncement, &G::HideLevelAnnouncement);
}

// Fills the pool once: a later call returns as soon as one marker exists. If an instance lacks the
// ShotTargetMarker component, it is destroyed and the filling stops there.
void GameplayCanvasController::CreateMarkerPool() {
  if (!m_Markers.empty() || !TargetMarkerTemplate) return;
  engine::Transform* parent = ParentOfMarkers ? &ParentOfMarkers->transform() : &transform();
  // A maximum of 4 gives 12 markers, and a negative one counts as 0. This is also the ceiling for
  // the targets SetTargetsOnAimingBar can show at once.
  const int poolSize = 3 * std::max(MaximumShotTargetMarkerCount, 0);
  for (int i = 0; i < poolSize; ++i) {
    engine::GameObject* go = TargetMarkerTemplate.Instantiate(world(), parent);
    auto* marker = go ? go->GetComponent<ShotTargetMarker>() : nullptr;
    if (!marker) {
      engine::Log::Warning("GameplayCanvasController: the marker template has no ShotTargetMarker.");
      if (go) world().Destroy(go);
      return;
    }
    go->SetName("Marker " + std::to_string(i));
    m_Markers.emplace_back(marker);
  }
}

// --- drag input --------------------------------------------------------------------------------------------

void GameplayCanvasController::OnBeginDrag(engine::PointerEventData& data) {
  // The bar empties even when the controls are off, but no drag begins then, so OnDrag and EndDrag
  // ignore the rest of the gesture.
  SetFill(0.0f);
  if (!_isControlsEnabled) return;
  if (TutorialCanvas) TutorialCanvas->Hide();
  if (_trail) {
    _trail->gameObject().SetActive(true);
    // Old points are cleared and the trail is moved under the finger before it emits; otherwise a
    // streak could run from where the last drag ended to this one.
    _trail->Clear();
    PlaceTrail(data.position);
    _trail->emitting = true;
  }
  if (CountdownCanvas) CountdownCanvas->Hide();
  _didStartDrag = true;
  auto* bus = Core::EventManager::Instance();
  // PlayerFirstInput goes out on the first accepted drag after ResetControls, ahead of
  // PlayerStartDrag, which is raised for later drags too.
  if (!_didPlayerGiveAnyInput) {
    _didPlayerGiveAnyInput = true;
    if (bus) bus->DispatchEvent(DuelEvents::PlayerFirstInput);
  }
  if (bus) bus->DispatchEvent(DuelEvents::PlayerStartDrag);
}

void GameplayCanvasController::OnDrag(engine::PointerEventData& data) {
  if (!_didStartDrag) return;
  Controlling::Core::IGame* game = CurrentGame();
  const auto parameters = game ? game->LevelParameters() : nullptr;
  const float perShot = parameters ? parameters->PlayersAimingTimePerShot : 0.0f;
  // Worked out anew on each move, because the deadline and the current time are among its inputs.
  // Without a running game the time per shot is passed as 0.
  const float speed = AimingBar::FillSpeed(ProgressbarMaxFillSpeed, ProgressbarMinFillSpeed,
                                           m_currentShotControlEndTime, engine::Time::GameTime(), perShot);
  // Only the vertical part of the move counts towards the fill. The colour is updated afterwards,
  // since it is judged from the new fill.
  SetFill(AimingBar::AdvanceFill(fill(), data.delta.y, DragTravel(), speed, FillNormalizationCoeficient));
  PlaceTrail(data.position);
  UpdateLiveColour();
}

void GameplayCanvasController::OnEndDrag(engine::PointerEventData& data) { EndDrag(&data.position); }

// The pointer is null when the deadline or the game ends the drag, and the trail then keeps its
// last place. Clearing the flag first allows one shot per drag: if the deadline passes with the
// bar at 0.6, a shot goes out at 0.6, and the finger's later release returns here at once.
void GameplayCanvasController::EndDrag(const engine::Vector2* pointer) {
  if (!_didStartDrag) return;
  _didStartDrag = false;
  if (_trail) {
    if (pointer) PlaceTrail(*pointer);
    _trail->emitting = false;
    _trail->gameObject().SetActive(false);
  }
  // RegisterPlayerShot reads fill() again for the height of the shot indicator, so the bar may be
  // emptied only after it; the other order would put the indicator at the bottom.
  RegisterPlayerShot(fill());
  SetFill(0.0f);
  m_currentShotControlEndTime = AimingBar::DEADLINE_NEXT_FRAME;
}

// Without a bar the value lives in m_fill alone, so dragging and shooting still work.
float GameplayCanvasController::fill() const { return AimingBar ? AimingBar->fillAmount() : m_fill; }

void GameplayCanvasController::SetFill(float value) {
  // Clamping here lets callers overshoot: 1.3 becomes 1.0 and -0.2 becomes 0.
  m_fill = std::clamp(value, 0.0f, 1.0f);
  if (AimingBar) AimingBar->SetFillAmount(m_fill);
}

// Works from the same layout and window factor as AimAt, so the colour seen during the drag and
// the shot at its end are judged on the same data. A negative zone means no marker was picked, and
// the bar falls back to its default colour.
void GameplayCanvasController::UpdateLiveColour() {
  if (!AimingBar) return;
  const ShotAim::Choice nearest = AimingBar::NearestForColour(MarkerLayout(), fill(), HitWindowFactor());
  AimingBar->color = nearest.zone >= 0 ? TargetProximityGradient.Evaluate(nearest.distanceToPerfect)
                                         : AimingBarDefaultColor;
}

// The scene's own camera rig comes first and the main camera is the fallback; with neither, the
// trail stays where it is.
void GameplayCanvasController::PlaceTrail(const engine::Vector2& screenPoint) {
  if (!_trail) return;
  engine::Camera* camera = nullptr;
  // The rig of the scene this screen belongs to.
  if (auto* scene = GetComponentInParent<ApplicationScene>())
    if (auto* rig = scene->CurrentCameraController()) camera = rig->Camera.Get();
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector3 screen(screenPoint, 0.0f);
  // The screen point carries depth 0; adding the ray's direction moves the trail away from the
  // camera along the line of sight, so it stays under the finger.
  _trail->transform().SetPosition(camera->ScreenToWorldPoint(screen) + camera->ScreenPointToRay(screen).direction);
}

// --- layout and shots --------------------------------------------------------------------------------------

float GameplayCanvasController::AimingBarHeight() const {
  // This height is in the bar's own layout units, which the marker and indicator positions use,
  // while DragTravel measures on the screen. For a canvas drawn at twice its size, a 400-unit bar
  // gives 400 here and 800 there.
  engine::RectTransform* rt = AimingBar ? AimingBar->rectTransform() : nullptr;
  return rt ? rt->rect().height : 0.0f;
}

float GameplayCanvasController::DragTravel() const {
  // The bar's height as drawn, so a drag along it from its bottom reaches the marker the finger is level with;
  // without a bar the screen's height keeps a drag meaningful.
  engine::RectTransform* rt = AimingBar ? AimingBar->rectTransform() : nullptr;
  // A bar whose drawn height is 0 is treated like a missing one, so it too falls back to the
  // screen's height.
  const float drawn = rt ? rt->GetScreenRect().height : 0.0f;
  return drawn > 0.0f ? drawn : static_cast<float>(engine::Screen::height());
}

// The player's accuracy upgrade and the level's multiplier both enter the window. The live colour
// and the shot each take the factor from here, which keeps them in agreement.
float GameplayCanvasController::HitWindowFactor() const {
  const float level = LevelAccuracyMultiplier();
  return ShotAim::WindowFactor(P::GetCurrentAccuracyUpgradeLevel(), level);
}

// Holds one entry per marker, null and unused ones included, so an index picked from the layout is
// also the index in m_Markers. Leaving the unused ones out would shift the rest and send shots to
// the wrong target. Whether the marker is active is not looked at: a hidden target's marker is
// switched off but still listed.
std::vector<ShotAim::Zone> GameplayCanvasController::MarkerLayout() const {
  std::vector<ShotAim::Zone> out;
  out.reserve(m_Markers.size());
  for (const auto& marker : m_Markers) {
    ShotAim::Zone m;
    if (marker && marker->Target && marker->Target->Definition) {
      m.position = marker->ProgressbarPosition;
      m.shotBarProximity = marker->Target->Definition->ShotBarProximity;
      m.hasTarget = true;
      m.hidden = marker->Target->IsHiddenOnAimingBar;
    }
    out.push_back(m);
  }
  return out;
}

void GameplayCanvasController::SetTargetsOnAimingBar(engine::Object* payload) {
  // The cast yields null for a missing payload as well as for one of another type, and either
  // throws before anything on the bar has changed.
  auto* list = dynamic_cast<ShotTargetList*>(payload);
  if (!list)
    throw engine::ArgumentException("UpdateShotTargetsEvent carries " +
                                    std::string(payload ? "an object that is not a list of shot targets" : "nothing") +
                                    "; expected a ShotTargetList");
  // Zones without a definition are inert and never offered.
  std::vector<ShotTarget*> candidates;
  for (const auto& t : list->Targets)
    if (t && t->Definition) candidates.push_back(t.Get());
  // Both lists run parallel to candidates, so the indexes PickTargets returns can be used on
  // candidates directly.
  std::vector<int> visibility;
  std::vector<bool> hidden;
  for (ShotTarget* t : candidates) {
    visibility.push_back(static_cast<int>(t->Visibility));
    hidden.push_back(t->IsHiddenOnAimingBar);
  }
  const int requested = engine::Random::Range(MinimumShotTargetMarkerCount, MaximumShotTargetMarkerCount + 1);
  std::vector<ShotTarget*> chosen;
  for (int i : AimingBar::PickTargets(visibility, hidden, requested)) chosen.push_back(candidates[i]);
  // Highest reputation comes first, and equal ones keep the order in which they were picked: 5,
  // 20, 5 becomes 20 and then the two 5s as they stood. The cut below depends on this order: with
  // 9 markers and 11 targets it drops the last two, which are the lowest.
  std::stable_sort(chosen.begin(), chosen.end(), [](ShotTarget* a, ShotTarget* b) {
    return a->Definition->Reputation > b->Definition->Reputation;
  });
  if (chosen.size() > m_Markers.size()) {
    engine::Log::Warning("The aiming bar has " + std::to_string(m_Markers.size()) + " markers for " +
                         std::to_string(chosen.size()) + " targets; the lowest-reputation ones are left off.");
    chosen.resize(m_Markers.size());
  }
  m_targetsOnAimingBar.clear();
  for (ShotTarget* t : chosen) m_targetsOnAimingBar.emplace_back(t);

  std::vector<bool> chosenHidden;
  for (ShotTarget* t : chosen) chosenHidden.push_back(t->IsHiddenOnAimingBar);
  // Asked for after the cut, so that one index j fits chosen, positions and m_Markers alike.
  const std::vector<float> positions = AimingBar::MarkerPositions(chosenHidden, MinMarkerPosition, MaxMarkerPosition);
  for (const auto& marker : m_Markers) {
    if (!marker) continue;
    // Switching the marker off is not enough: MarkerLayout goes by Target, so one left over from
    // the previous set could still be hit.
    marker->gameObject().SetActive(false);
    marker->Target = {};
  }
  const float level = LevelAccuracyMultiplier();
  const float height = AimingBarHeight();
  // The aim-here hint is meant for a player who has no kill yet.
  const bool hints = P::GetTotalKillCount() <= 0;
  for (size_t j = 0; j < chosen.size(); ++j) {
    ShotTargetMarker* marker = m_Markers[j].Get();
    if (!marker) continue;
    ShotTarget* target = chosen[j];
    marker->gameObject().SetActive(true);
    marker->Target = target;
    // The proximity is a percentage of the bar, scaled by the level's multiplier: 1.5 on a
    // 400-unit bar with a proximity of 10 gives a zone 60 units high.
    if (marker->HotZone)
      if (auto* zone = marker->HotZone->rectTransform())
        zone->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        std::fabs(level * height * target->Definition->ShotBarProximity / 100.0f));
    if (marker->Image) marker->Image->sprite = target->Definition->Icon;
    marker->SetUiScale(P::UiScale());
    const bool hide = target->IsHiddenOnAimingBar;
    if (marker->Image) marker->Image->SetEnabled(!hide);
    // Switched on above for its set-up, the marker of a hidden target goes off again here. It
    // keeps its Target and position, so the target still takes part when a shot is judged.
    marker->gameObject().SetActive(!hide);
    marker->ProgressbarPosition = positions[j];
    // Positions are fractions of the bar's height: 0.25 on a 400-unit bar puts the marker at 100.
    marker->transform().SetLocalPosition(engine::Vector3(MarkerHorizontalOffset, height * positions[j], 0.0f));
    if (marker->AimHereAnimation) marker->AimHereAnimation->gameObject().SetActive(!hide && hints);
  }
}

ShotAimingDataPtr GameplayCanvasController::ComputeTargetFromProgressBarValue(float value) const {
  return AimAt(value, nullptr);
}

// Does the work for both the plain query and the real shot without changing the screen. When
// marker is given it receives the picked index, which is negative for a miss.
ShotAimingDataPtr GameplayCanvasController::AimAt(float value, int* marker) const {
  const ShotAim::Choice choice = ShotAim::ChooseTarget(MarkerLayout(), value, HitWindowFactor());
  ShotTarget* target = choice.zone >= 0 ? m_Markers[choice.zone]->Target.Get() : nullptr;
  if (marker) *marker = choice.zone;
  // Red stands for a miss and for a hidden target alike, so the colour alone does not tell the two
  // apart.
  const engine::Color color = !target || target->IsHiddenOnAimingBar
                                  ? engine::Color::Red()
                                  : TargetProximityGradient.Evaluate(choice.distanceToPerfect);
  return ShotAimingData::Make(target, choice.distanceToPerfect, color);
}

// The indicator, feedback and cylinder are updated before the event is raised, so its listeners
// find the screen already showing this shot. They receive a bare pointer, and the local data keeps
// the object alive while they run.
void GameplayCanvasController::RegisterPlayerShot(float progressBarPosition) {
  int marker = -1;
  ShotAimingDataPtr data = AimAt(progressBarPosition, &marker);
  ShotTarget* target = data->Target.Get();

  const float height = fill() * AimingBarHeight();
  m_indicators.Place(height, data->Color);
  // A hidden target is passed as marker -1, so no marker is named, while the next argument still
  // reports a hit.
  m_feedback.Show(target && !target->IsHiddenOnAimingBar ? marker : -1, target != nullptr, data->DistanceToPerfect, height,
                  AimingBarHeight());
  m_cylinder.LightNextBullet();
  // The one place a shot's outcome is written down: what the autoplay report is checked against.
  if (engine::Log::DebugEnabled()) {
    const ActorController* owner = target ? target->Owner.Get() : nullptr;
    engine::Log::Debug(!target ? std::string("Player shot missed")
                               : fmt::format("Player shot at {} of {}, {:.4f} from perfect", target->gameObject().name(),
                                             owner ? owner->gameObject().name() : std::string("nobody"),
                                             data->DistanceToPerfect));
  }
  Core::Raise(DuelEvents::RegisterPlayerShot, data.get());
}

// Shoots without a drag and without the controls being enabled. The value goes in through SetFill
// and is read back with fill(), so 1.4 is shot as 1.0.
void GameplayCanvasController::RegisterDebugShot(float fillAmount) {
  SetFill(fillAmount);
  RegisterPlayerShot(fill());
  SetFill(0.0f);
  m_currentShotControlEndTime = AimingBar::DEADLINE_NEXT_FRAME;
  Core::Raise(DuelEvents::PlayerFirstInput);
}

// Takes effect only in a live drag that has filled part of the bar: EndDrag does nothing without a
// drag, and with an empty bar the drag is left running.
void GameplayCanvasController::ForceRegisterPlayerShot() {
  if (fill() > 0.0f) EndDrag(nullptr);
}

// --- what the screen reads of the game ---------------------------------------------------------------------

Controlling::Core::IGame* GameplayCanvasController::CurrentGame() const {
  // The progression and its game may both be absent. The null travels on through Player and
  // PlayerWeapon, so their callers have to test the result.
  Controlling::Core::IProgression* progression = Progression();
  return progression ? progression->CurrentGame() : nullptr;
}

float GameplayCanvasController::LevelAccuracyMultiplier() const {
  Controlling::Core::IProgression* progression = Progression();
  // The fallback of 1.0 leaves the drawn zones at their plain size when there is no progression.
  return progression ? progression->GetPlayerAccuracyMultiplierForCurrentLevel() : 1.0f;
}

PlayerCharacterController* GameplayCanvasController::Player() const {
  Controlling::Core::IGame* game = CurrentGame();
  return game ? game->Player() : nullptr;
}

WeaponController* GameplayCanvasController::PlayerWeapon() const {
  PlayerCharacterController* player = Player();
  return player ? player->Weapon() : nullptr;
}

// --- every frame -------------------------------------------------------------------------------------------

void GameplayCanvasController::Update() {
  // The shot feedback runs on unscaled time and keeps its pace when the game is slowed, whereas
  // the cylinder below follows the scaled time.
  m_feedback.Update(engine::Time::UnscaledDeltaTime());
  const WeaponController* weapon = PlayerWeapon();
  const int capacity = Capacity(weapon);
  if (capacity > 0) m_cylinder.Follow(world(), capacity, weapon->BulletCount, engine::Time::DeltaTime());
  m_announcements.Update(engine::Time::TimeScale());
  if (engine::Time::GameTime() >= m_currentShotControlEndTime) {
    // Written before EndDrag, which sets DEADLINE_NEXT_FRAME when it ends a live drag; the other
    // order would overwrite that value. With no drag in progress, NO_DEADLINE stays until another
    // deadline is set.
    m_currentShotControlEndTime = AimingBar::NO_DEADLINE;
    EndDrag(nullptr);
  }
}

void GameplayCanvasController::LateUpdate() { m_announcements.LateUpdate(); }

// --- the control interface ---------------------------------------------------------------------------------

void GameplayCanvasController::ShowControlGui() {
  // Reveals the controls without enabling them: drags are refused until EnableUiGameControls sets
  // _isControlsEnabled. The indicators are created for the current magazine before ResetControls
  // resets them.
  SetReveal(AnimationController.Get(), RevealParameterName, 1);
  if (InputArea) InputArea->raycastTarget = true;
  m_indicators.Create(world(), transform(), Capacity(PlayerWeapon()));
  ResetControls();
  // The store's start button hides the store without its event, so the level's start brings the parts back.
  ShowPartsUnderIngameStore(true);
}

void GameplayCanvasController::ResetControls() {
  m_feedback.End();
  // Lets the next accepted drag raise PlayerFirstInput again.
  _didPlayerGiveAnyInput = false;
  SetFill(0.0f);
  if (AimingBar) AimingBar->color = AimingBarDefaultColor;
  m_cylinder.Reset(world(), Capacity(PlayerWeapon()));
  m_indicators.Reset();
}

void GameplayCanvasController::HideControlGui() {
  SetReveal(AnimationController.Get(), RevealParameterName, 0);
  // Blocks new drags but leaves one in progress alone, so its release still registers a shot.
  // Hide, by contrast, clears _didStartDrag and drops the drag without one.
  _isControlsEnabled = false;
}

void GameplayCanvasController::Show() {
  ViewStateCanvasController::Show();
  ShowControlGui();
  // ShowControlGui has just brought the parts back, so the store's state is applied after it; the
  // other order would leave them visible under an open store.
  ShowPartsUnderIngameStore(!_isIngameStoreShown);
}

void GameplayCanvasController::Hide() {
  if (IsRevealObjectActive(AnimationController.Get())) SetReveal(AnimationController.Get(), RevealParameterName, 0);
  _isControlsEnabled = false;
  _didStartDrag = false;
  if (InputArea) InputArea->raycastTarget = false;
  // A first-time hint nobody acted on must not stay over the result screens.
  if (TutorialCanvas) TutorialCanvas->Hide();
}

void GameplayCanvasController::ShowCountdownGui() {
  if (CountdownCanvas) {
    CountdownCanvas->Show();
    CountdownCanvas->StartCountdown();
  }
  if (TutorialCanvas) {
    if (P::GetTotalKillCount() <= 0) TutorialCanvas->Show();
    else TutorialCanvas->Hide();
  }
}

void GameplayCanvasController::OnIngameStoreShown() {
  _isIngameStoreShown = true;
  ShowPartsUnderIngameStore(false);
}

void GameplayCanvasController::OnIngameStoreHidden() {
  _isIngameStoreShown = false;
  ShowPartsUnderIngameStore(true);
}

void GameplayCanvasController::ShowPartsUnderIngameStore(bool show) {
  for (const auto& part : HiddenUnderIngameStore)
    if (part) part->gameObject().SetActive(show);
}

void GameplayCanvasController::EnableMenuButton(bool value) {
  if (MenuButton) MenuButton->gameObject().SetActive(value);
  // The flag is kept apart from the button because UserRequestGoToMainMenu checks it too, and it
  // is set even when there is no MenuButton.
  _isExitToMenuEnabled = value;
}

void GameplayCanvasController::EnableGameControls(bool value) { _isControlsEnabled = value; }
void GameplayCanvasController::SetCurrentShotEndTime(float value) { m_currentShotControlEndTime = value; }

// --- announcements -----------------------------------------------------------------------------------------

void GameplayCanvasController::ShowAnnouncement(const std::string& text) {
  // A hit line says nothing while the player is going down, and does not cut short the one being revealed.
  if (PlayerCharacterController* player = Player())
    if (player->IsMarkedToBeDisarmed || player->IsMarkedDamageFatal()) return;
  // Only hit lines give way like this; a DuelPerformanceAnnouncement goes straight to
  // ShowPlayerPerformanceAnnouncement and passes neither test.
  if (m_announcements.IsRevealing()) return;
  ShowPlayerPerformanceAnnouncement(text);
}

void GameplayCanvasController::ShowPlayerPerformanceAnnouncement(const std::string& text) { m_announcements.Show(text); }

void GameplayCanvasController::ShowLevelAnnouncementWithHeartbeat(const std::string& text) {
  m_announcements.ShowLevel(text, true);
}

void GameplayCanvasController::ShowLevelAnnouncement(const std::string& text) { m_announcements.ShowLevel(text, false); }

void GameplayCanvasController::HideLevelAnnouncement() { m_announcements.HideLevel(); }

// --- leaving -----------------------------------------------------------------------------------------------

void GameplayCanvasController::LeaveTo(const engine::Ref<Controlling::Core::ViewState>& view) {
  if (!view) return;
  ApplicationScene* scene = view->Scene.Get();
  if (!scene) return;
  if (Controlling::Core::ViewState* current = scene->CurrentViewState.Get()) {
    // Cleared before SetViewState leaves the current state, so the callback is not there to run on
    // the way to a result screen. The camera parameters are handed on, with distance easing off,
    // so the new view starts from the duel's framing.
    current->StateExitCallback = nullptr;
    view->TargetCameraParameters = current->TargetCameraParameters;
    if (view->TargetCameraParameters) view->TargetCameraParameters->DistanceEasing = false;
  }
  scene->SetViewState(view.Get());
}

void GameplayCanvasController::OnLevelCompleted() { LeaveTo(LevelSuccessViewState); }
void GameplayCanvasController::OnLevelFailed() { LeaveTo(LevelFailureViewState); }

void GameplayCanvasController::UserRequestGoToMainMenu() {
  // Besides the exit being enabled, either the controls must be on or the store open; after
  // HideControlGui with no store shown, the request is ignored.
  if (!_isExitToMenuEnabled || !(_isControlsEnabled || _isIngameStoreShown)) return;
  // Show reads this flag, so leaving it set would hide the parts on the next visit for a store
  // that is no longer open.
  _isIngameStoreShown = false;
  if (CountdownCanvas) CountdownCanvas->CancelCountdown();
  Core::Raise(DuelEvents::ForceEndGame);
  if (MainMenuViewState) Dueling::TransitionViewState::TransitionTo(*MainMenuViewState);
}

}  // namespace Corvane::Dueling::CanvasControllers

// Unlike the handlers attached in Listen, these four are not subscribed to the bus; they are
// registered with the engine as operations instead.
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::GameplayCanvasController, OnBeginDrag);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::GameplayCanvasController, OnDrag);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::GameplayCanvasController, OnEndDrag);
ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::GameplayCanvasController, UserRequestGoToMainMenu);

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::GameplayCanvasController, "GameplayCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::GameplayCanvasController>& t) {
                            using G = Corvane::Dueling::CanvasControllers::GameplayCanvasController;
                            // The quoted names are the keys the fields are registered under and do
                            // not follow the C++ names by themselves: renaming a member changes
                            // the right-hand side alone.
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>()
                                .Field("RevealParameterName", &G::RevealParameterName)
                                .Field("MenuButton", &G::MenuButton)
                                .Field("AimingBar", &G::AimingBar)
                                .Field("AimingBarDefaultColor", &G::AimingBarDefaultColor)
                                .Field("ShotPositionIndicatorTemplate", &G::ShotPositionIndicatorTemplate)
                                .Field("ShotPositionIndicatorParent", &G::ShotPositionIndicatorParent)
                                .Field("ShotFeedback", &G::ShotFeedback)
                                .Field("ShotFeedbackText", &G::ShotFeedbackText)
                                .Field("FeedbackDuration", &G::FeedbackDuration)
                                .Field("MarkerPulseScale", &G::MarkerPulseScale)
                                .Field("PickedZoneColor", &G::PickedZoneColor)
                                .Field("Magazine", &G::Magazine)
                                .Field("MagazineRotationSpeed", &G::MagazineRotationSpeed)
                                .Field("BulletIcons", &G::BulletIcons)
                                .Field("HiddenUnderIngameStore", &G::HiddenUnderIngameStore)
                                .Field("BulletAlpha", &G::BulletAlpha)
                                .Field("ChamberLoadedColor", &G::ChamberLoadedColor)
                                .Field("ChamberSpentColor", &G::ChamberSpentColor)
                                .Field("TrailTemplate", &G::TrailTemplate)
                                .Field("AnnouncementText", &G::AnnouncementText)
                                .Field("AnnouncementAnimation", &G::AnnouncementAnimation)
                                .Field("AnnouncementTriggerFlagName", &G::AnnouncementTriggerFlagName)
                                .Field("LevelAnnouncementText", &G::LevelAnnouncementText)
                                .Field("LevelAnnouncementAnimation", &G::LevelAnnouncementAnimation)
                                .Field("LevelAnnouncementTriggerFlagName", &G::LevelAnnouncementTriggerFlagName)
                                .Field("LevelSuccessViewState", &G::LevelSuccessViewState)
                                .Field("LevelFailureViewState", &G::LevelFailureViewState)
                                .Field("MainMenuViewState", &G::MainMenuViewState)
                                .Field("CountdownCanvas", &G::CountdownCanvas)
                                .Field("TutorialCanvas", &G::TutorialCanvas)
                                .Field("ProgressbarMaxFillSpeed", &G::ProgressbarMaxFillSpeed)
                                .Field("ProgressbarMinFillSpeed", &G::ProgressbarMinFillSpeed)
                                .Field("FillNormalizationCoeficient", &G::FillNormalizationCoeficient)
                                .Field("TargetProximityGradient", &G::TargetProximityGradient)
                                .Field("TargetMarkerTemplate", &G::TargetMarkerTemplate)
                                .Field("MinimumShotTargetMarkerCount", &G::MinimumShotTargetMarkerCount)
                                .Field("MaximumShotTargetMarkerCount", &G::MaximumShotTargetMarkerCount)
                                .Field("MarkerHorizontalOffset", &G::MarkerHorizontalOffset)
                                .Field("ParentOfMarkers", &G::ParentOfMarkers)
                                .Field("MinMarkerPosition", &G::MinMarkerPosition)
                                .Field("MaxMarkerPosition", &G::MaxMarkerPosition)
                                .Field("AnimationController", &G::AnimationController)
                                .Field("InputArea", &G::InputArea);
                          });
