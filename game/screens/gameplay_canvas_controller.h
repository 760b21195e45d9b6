#pragma once
// The screen of a running duel and the player's only input to it. Dragging upward anywhere over the input area
// fills the aiming bar; the release turns the fill into a shot at the zone whose marker window holds it, or a
// miss. Each shot has a deadline; when it passes, the shot is taken at the fill reached. The screen also shows
// the revolver cylinder and bullets, where the shots went, announcements, first-time hints and the exit button,
// and leaves for the success or failure view when the level ends.
//
// Its own jobs are reading the drag, laying the zones' markers on the bar, leaving the duel (menu button, level
// end) and showing or hiding the controls. Which zone a release picks is the duel's decision (ShotAim); the marks
// of the shots, the release's word, the revolver and the announcements are drawn by parts of their own, which
// use this screen's editor fields.
//
// It talks to the duel through the bus and reads the current game's player, weapon and level parameters through
// the progression of the scene it belongs to; with no game, player or weapon it shows nothing of them and
// registers nothing. Showing the controls never
// switches them off: only "EnableUiGameControlsEvent" does, so the order in which this screen and the duel
// hear "StartLevelEvent" does not matter. A hidden screen is no pointer target.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "game/screens/aiming_bar.h"
#include "game/screens/duel_announcements.h"
#include "game/screens/release_feedback.h"
#include "game/screens/revolver_cylinder.h"
#include "game/screens/shot_indicators.h"
#include "game/screens/tutorial_canvas_controller.h"
#include "game/shell/view_state_canvas_controller.h"

namespace engine {
class Animator;
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
class TrailRenderer;
struct PointerEventData;
}  // namespace engine

namespace Corvane::Controlling::Core {
class IGame;
class ViewState;
}

namespace Corvane::Dueling {
class ShotAimingData;
class ShotTarget;
class WeaponController;
class PlayerCharacterController;
}  // namespace Corvane::Dueling

namespace Corvane::Dueling::CanvasControllers {

class CountdownCanvasController;
class ShotTargetMarker;

class GameplayCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  std::string RevealParameterName = "Reveal";
  engine::Ref<engine::Button> MenuButton;
  engine::Ref<engine::Image> AimingBar;
  engine::Color AimingBarDefaultColor = engine::Color::White();
  engine::TemplateRef ShotPositionIndicatorTemplate;  // an Image
  engine::Ref<engine::RectTransform> ShotPositionIndicatorParent;
  // The word beside the last release on the bar ("PERFECT", "HIT", "MISS"), so a shot's outcome reads without
  // telling colours apart; it fades after FeedbackDuration. Optional.
  engine::Ref<engine::RectTransform> ShotFeedback;  // the word's plate, placed and shown with it
  engine::Ref<engine::Text> ShotFeedbackText;
  float FeedbackDuration = 0.9f;  // s of real time the word and the picked zone's light last
  float MarkerPulseScale = 1.35f; // the picked zone's icon grows to this and back
  engine::Color PickedZoneColor{1.0f, 0.914f, 0.659f, 0.9f};  // the picked zone's window while lit
  engine::Ref<engine::RectTransform> Magazine;
  float MagazineRotationSpeed = 5.0f;
  std::vector<engine::Ref<engine::Image>> BulletIcons;  // at least the largest magazine
  // The chambers laid over the cylinder, one per round of the player's gun: brass while loaded, soot once fired.
  engine::Color ChamberLoadedColor = engine::Color(0.85f, 0.7f, 0.36f, 1.0f);
  engine::Color ChamberSpentColor = engine::Color(0.24f, 0.2f, 0.17f, 1.0f);
  float BulletAlpha = 0.4f;
  engine::TemplateRef TrailTemplate;  // a TrailRenderer
  engine::Ref<engine::Text> AnnouncementText;
  engine::Ref<engine::Animator> AnnouncementAnimation;
  std::string AnnouncementTriggerFlagName = "Announce";
  engine::Ref<engine::Text> LevelAnnouncementText;
  engine::Ref<engine::Animator> LevelAnnouncementAnimation;
  std::string LevelAnnouncementTriggerFlagName = "LevelAnnouncement";  // 0 hidden, 1 heartbeat, 2 plain
  engine::Ref<Controlling::Core::ViewState> LevelSuccessViewState;
  engine::Ref<Controlling::Core::ViewState> LevelFailureViewState;
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;
  engine::Ref<CountdownCanvasController> CountdownCanvas;
  engine::Ref<TutorialCanvasController> TutorialCanvas;
  float ProgressbarMaxFillSpeed = 5.0f;
  float ProgressbarMinFillSpeed = 5.0f;
  float FillNormalizationCoeficient = 5.0f;
  engine::Gradient TargetProximityGradient;
  engine::TemplateRef TargetMarkerTemplate;  // a ShotTargetMarker
  int MinimumShotTargetMarkerCount = 3;
  int MaximumShotTargetMarkerCount = 4;
  float MarkerHorizontalOffset = 100.0f;  // UI units
  engine::Ref<engine::RectTransform> ParentOfMarkers;
  float MinMarkerPosition = 0.4f;
  float MaxMarkerPosition = 0.9f;
  engine::Ref<engine::Animator> AnimationController;
  engine::Ref<engine::Graphic> InputArea;  // the drag surface; no pointer target while the screen is hidden
  // Parts of the controls that mean nothing before the duel (the zone icons, the cylinder and bullets) and
  // would lie under the level's store: hidden while it is up, shown again when it goes or the level starts.
  std::vector<engine::Ref<engine::RectTransform>> HiddenUnderIngameStore;

  // Drag input, bound to the input area's begin-drag, drag and end-drag events.
  void OnBeginDrag(engine::PointerEventData& data);
  void OnDrag(engine::PointerEventData& data);
  void OnEndDrag(engine::PointerEventData& data);
  void UserRequestGoToMainMenu();

  // Bus handlers.
  void ShowAnnouncement(const std::string& text);
  void SetTargetsOnAimingBar(engine::Object* targets);
  void EnableMenuButton(bool value);
  // The level's store is up before its first duel: the menu button (and its keys) lead back to the main menu
  // there too, while the duel's controls are still off.
  void OnIngameStoreShown();
  void OnIngameStoreHidden();
  void SetCurrentShotEndTime(float value);
  void ForceRegisterPlayerShot();
  void EnableGameControls(bool value);
  void OnLevelCompleted();
  void OnLevelFailed();
  void ShowControlGui();
  void ShowCountdownGui();
  void HideControlGui();
  void ShowPlayerPerformanceAnnouncement(const std::string& text);
  void ShowLevelAnnouncementWithHeartbeat(const std::string& text);
  void ShowLevelAnnouncement(const std::string& text);
  void HideLevelAnnouncement();

  // The shot a release at bar value `value` makes: the zone whose window holds it (the duel's choice, ShotAim),
  // its distance from perfect, and the indicator's colour (the gradient's, or red for a miss or a hidden zone).
  std::shared_ptr<ShotAimingData> ComputeTargetFromProgressBarValue(float value) const;
  void RegisterPlayerShot(float progressBarPosition);
  void RegisterDebugShot(float fillAmount);

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void Hide() override;
  void Update() override;
  void LateUpdate() override;

  // For tests and the UI dump's readers.
  const std::vector<engine::Ref<ShotTarget>>& targetsOnAimingBar() const { return m_targetsOnAimingBar; }
  const std::vector<engine::Ref<ShotTargetMarker>>& markers() const { return m_Markers; }
  const std::vector<engine::Ref<engine::Image>>& shotPositionIndicators() const { return ShotPositionIndicators; }
  bool isControlsEnabled() const { return _isControlsEnabled; }
  bool isDragging() const { return _didStartDrag; }
  float currentShotControlEndTime() const { return m_currentShotControlEndTime; }
  float fill() const;
  const std::vector<engine::Ref<engine::Image>>& chambers() const { return m_cylinder.chambers(); }

 private:
  struct Handlers;
  void Listen(bool on);
  void CreateMarkerPool();
  void ResetControls();
  void ShowPartsUnderIngameStore(bool show);
  void EndDrag(const engine::Vector2* pointer);
  void SetFill(float value);
  void UpdateLiveColour();
  void PlaceTrail(const engine::Vector2& screenPoint);
  void LeaveTo(const engine::Ref<Controlling::Core::ViewState>& view);
  std::shared_ptr<ShotAimingData> AimAt(float value, int* marker) const;  // `marker` gets the picked one's index
  std::vector<ShotAim::Zone> MarkerLayout() const;
  float AimingBarHeight() const;
  float DragTravel() const;  // pixels of upward drag that fill the bar once at the base speed
  float HitWindowFactor() const;
  // Read through the progression of the scene this screen belongs to: without one there is no game, and the
  // level's multiplier is the plain 1.
  Controlling::Core::IGame* CurrentGame() const;
  float LevelAccuracyMultiplier() const;
  WeaponController* PlayerWeapon() const;
  PlayerCharacterController* Player() const;

  std::vector<engine::Ref<ShotTarget>> m_targetsOnAimingBar;
  std::vector<engine::Ref<engine::Image>> ShotPositionIndicators;  // one per round of the gun
  int m_CurrentShotPositionIndicatorIndex = 0;
  int m_CurrentBulletIconIndex = 0;
  float _magazineRotation = 0.0f;  // degrees: the cylinder's target angle
  bool _isExitToMenuEnabled = true;
  bool _isIngameStoreShown = false;
  std::vector<engine::Ref<ShotTargetMarker>> m_Markers;
  engine::Ref<engine::TrailRenderer> _trail;
  float m_currentShotControlEndTime = AimingBar::DEADLINE_NEXT_FRAME;
  bool _isControlsEnabled = false;
  bool _didStartDrag = false;
  bool _didPlayerGiveAnyInput = false;
  float m_fill = 0.0f;  // the aim value, also when no bar is drawn

  // What the screen shows besides the bar and its markers, each working on the fields above: the marks where
  // the shots went, the word of the last release, the revolver, and the announcement lines.
  ShotIndicators m_indicators{
      {ShotPositionIndicatorTemplate, ShotPositionIndicatorParent, ShotPositionIndicators, m_CurrentShotPositionIndicatorIndex}};
  ReleaseFeedback m_feedback{{ShotFeedback, ShotFeedbackText, FeedbackDuration, MarkerPulseScale, PickedZoneColor, m_Markers}};
  RevolverCylinder m_cylinder{
      {Magazine, MagazineRotationSpeed, BulletIcons, ChamberLoadedColor, ChamberSpentColor, BulletAlpha, _magazineRotation,
       m_CurrentBulletIconIndex}};
  DuelAnnouncements m_announcements{{AnnouncementText, AnnouncementAnimation, AnnouncementTriggerFlagName,
                                     LevelAnnouncementText, LevelAnnouncementAnimation, LevelAnnouncementTriggerFlagName}};
};

}  // namespace Corvane::Dueling::CanvasControllers
