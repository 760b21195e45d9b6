#include "game/autoplay/autoplay_bot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace Corvane::Autoplay {
namespace {

using engine::InputEvent;
using engine::InputEventType;

// Buttons by what they are for, as ScreenView keys them.
constexpr const char* CHEST_COLLECT = "ChestRewardCanvas:RewardPanel/ContinueButton";
constexpr const char* CHEST_OPEN = "ChestRewardCanvas:Panel/TapToOpenButton";
constexpr const char* SUCCESS_CONTINUE = "SuccessCanvas:Panel/ContinueButton";
constexpr const char* FAILURE_RETRY = "FailureCanvas:Panel/RetryButton";
constexpr const char* STORE_START = "IngameStoreCanvas:Panel/StartButton";
constexpr const char* STORE_DAMAGE = "IngameStoreCanvas:Damage/Buy";
constexpr const char* STORE_ACCURACY = "IngameStoreCanvas:Accuracy/Buy";
constexpr const char* QUIT_STAY = "MainMenuCanvas:QuitConfirmation/StayButton";
constexpr const char* MENU_PLAY = "MainMenuCanvas:Panel/PlayButton";
// Screens the bot has no business on lead back to the main menu.
constexpr std::array<const char*, 3> BACK_BUTTONS = {"DailyRewardCanvas:Panel/BackButton",
                                                     "StoreCanvas:StoreCanvas/BackButton",
                                                     "SettingsCanvas:Panel/CloseButton"};

constexpr const char* GUN_HAND_ICON = "hand";  // the zone that disarms

constexpr double LOOK_INTERVAL = 0.05;  // s between looks while nothing is planned
constexpr double AFTER_TAP = 0.25;      // s a tapped screen is given to change before the next look
constexpr float PRESS_X = 0.42f;        // where a drag starts, in screen widths and heights: over the input
constexpr float PRESS_Y = 0.03f;        // area, clear of the bar, the cylinder and the bullets
constexpr float FIRST_FLICK = 0.6f;     // share of the expected travel the first move covers
constexpr float MAX_MOVE = 0.2f;        // screen heights one frame's move covers at most
constexpr float CLOSE_ENOUGH = 1e-5f;   // bar units: the fill is at the chosen value
constexpr int MAX_DRAG_FRAMES = 40;     // a drag that has not arrived by then lets go
constexpr float REACTION_SPREAD = 0.2f; // a reaction varies by this share either way

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, AutoplaySkill skill, uint32_t seed)
    : m_world(world), m_skill(std::move(skill)), m_random(seed ^ 0x5eed0b07u) {}

void AutoplayBot::Poll(std::vector<InputEvent>& out) {
  switch (m_phase) {
    case Phase::Watching: Watch(out); break;
    case Phase::Pressed:
    case Phase::Dragging: StepDrag(out); break;
    case Phase::Tapping:
      out.push_back(InputEvent::Pointer(InputEventType::PointerUp, m_pointer));
      m_phase = Phase::Watching;
      m_quietUntil = m_clock + AFTER_TAP;
      break;
  }
  m_clock += engine::Time::UnscaledDeltaTime();
}

void AutoplayBot::Watch(std::vector<InputEvent>& out) {
  if (m_clock < m_quietUntil) return;
  const bool due = m_actAt >= 0.0 && m_clock >= m_actAt;
  if (m_actAt >= 0.0 && !due) return;  // what was planned is checked again when it is due
  if (!due) m_quietUntil = m_clock + LOOK_INTERVAL;
  m_reader.Read(m_world, m_view);
  LearnWhoseMarker();
  const std::string button = ChooseButton();
  const bool aim = button.empty() && AimingPossible();
  if (button.empty() && !aim) {
    m_actAt = -1.0;
    return;
  }
  // A plan is carried out only if the screen still asks for it when it is due; otherwise a new one starts
  // with its own reaction time, as a person's eyes move to what changed.
  if (!due || button != m_planned) {
    m_planned = button;
    m_actAt = m_clock + Reaction();
    m_quietUntil = 0.0;
    return;
  }
  m_actAt = -1.0;
  if (aim) {
    StartDrag(out);
    return;
  }
  m_pointer = m_view.Button(button)->Centre;
  out.push_back(InputEvent::Pointer(InputEventType::PointerDown, m_pointer));
  m_phase = Phase::Tapping;
  if (button == STORE_DAMAGE || button == STORE_ACCURACY) m_buyDamageNext = button != STORE_DAMAGE;
}

bool AutoplayBot::AimingPossible() const {
  return m_view.AimingBarShown && !m_view.Markers.empty() && m_view.BulletsToAim > 0;
}

std::string AutoplayBot::ChooseButton() {
  for (const char* key : {CHEST_COLLECT, CHEST_OPEN, SUCCESS_CONTINUE})
    if (m_view.CanTap(key)) return key;
  if (m_view.CanTap(FAILURE_RETRY)) return !m_retryAllowed || m_retryAllowed() ? FAILURE_RETRY : "";
  if (m_view.CanTap(STORE_START)) return StoreChoice();
  for (const char* key : {QUIT_STAY, MENU_PLAY})
    if (m_view.CanTap(key)) return key;
  for (const char* key : BACK_BUTTONS)
    if (m_view.CanTap(key)) return key;
  return "";
}

std::string AutoplayBot::StoreChoice() {
  const bool damage = m_view.CanTap(STORE_DAMAGE), accuracy = m_view.CanTap(STORE_ACCURACY);
  switch (m_skill.Buying) {
    case BuyingPolicy::Never: break;
    case BuyingPolicy::DamageFirst:
      if (damage) return STORE_DAMAGE;
      if (accuracy) return STORE_ACCURACY;
      break;
    case BuyingPolicy::AccuracyFirst:
      if (accuracy) return STORE_ACCURACY;
      if (damage) return STORE_DAMAGE;
      break;
    case BuyingPolicy::Alternate:
      if (damage && (m_buyDamageNext || !accuracy)) return STORE_DAMAGE;
      if (accuracy) return STORE_ACCURACY;
      break;
  }
  return STORE_START;
}

void AutoplayBot::StartDrag(std::vector<InputEvent>& out) {
  m_releaseValue = ChooseReleaseValue();
  m_pointer = {PRESS_X * static_cast<float>(engine::Screen::width()),
               PRESS_Y * static_cast<float>(engine::Screen::height())};
  out.push_back(InputEvent::Pointer(InputEventType::PointerDown, m_pointer));
  m_phase = Phase::Pressed;
  m_dragFrames = 0;
}

// Watches the bar after every move: the first move is a flick short of the mark, each later one covers what
// is left at the fill-per-pixel the bar has shown, so a changing fill speed is followed as a person follows it.
void AutoplayBot::StepDrag(std::vector<InputEvent>& out) {
  m_reader.Read(m_world, m_view);
  ++m_dragFrames;
  const float height = static_cast<float>(engine::Screen::height());
  const float room = height - m_pointer.y;
  float move = 0.0f;
  if (!m_view.AimingBarShown || m_dragFrames > MAX_DRAG_FRAMES) {
    Release(out);
    return;
  }
  if (m_phase == Phase::Pressed) {
    // A person's first flick goes a share of the way up the bar as drawn.
    const float along = m_view.AimingBar.height > 0.0f ? m_view.AimingBar.height : height;
    move = m_releaseValue * along * FIRST_FLICK;
    m_phase = Phase::Dragging;
  } else {
    const float gained = m_view.Fill - m_fillAtMove;
    const float remaining = m_releaseValue - m_view.Fill;
    // A bar that did not follow the move is not taking input (the duel is not aiming): let go.
    if (gained <= 0.0f || remaining <= CLOSE_ENOUGH) {
      Release(out);
      return;
    }
    move = remaining * m_lastMove / gained;
  }
  move = std::min({move, MAX_MOVE * height, room});
  if (move <= 0.0f) {
    Release(out);
    return;
  }
  m_fillAtMove = m_view.Fill;
  m_lastMove = move;
  m_pointer.y += move;
  out.push_back(InputEvent::Pointer(InputEventType::PointerMove, m_pointer));
}

void AutoplayBot::Release(std::vector<InputEvent>& out) {
  out.push_back(InputEvent::Pointer(InputEventType::PointerUp, m_pointer));
  m_barsAtShot = m_view.HealthBars;
  m_layoutAtShot = m_view.Markers;
  m_fillAtRelease = m_view.Fill;
  m_pendingLearn = m_phase == Phase::Dragging && m_lastMove > 0.0f;
  ++m_releases;
  m_phase = Phase::Watching;
  m_planned.clear();
  m_actAt = m_clock + Reaction();
}

// Highest: the top marker (the zones are laid by reputation) that does not stand for an enemy already down,
// except that when the bullets left are no more than the enemies whose health bars still show health (and that
// are not disarmed), a gun hand is taken if one is on the bar: a duel with an enemy left standing is lost, and a
// disarm takes one bullet.
float AutoplayBot::ChooseReleaseValue() {
  const std::vector<ScreenMarker>& markers = m_view.Markers;  // highest first
  size_t index = 0;
  switch (m_skill.Target) {
    case TargetChoice::HighestReputation: {
      int standing = 0;  // enemies whose health bars say health is left after the marks, and not disarmed
      for (const ScreenView::HealthBar& b : m_view.HealthBars)
        standing += b.Standing() && std::find(m_disarmed.begin(), m_disarmed.end(), b.Id) == m_disarmed.end();
      bool chosen = false;
      if (m_view.BulletsToAim <= standing)
        for (size_t i = 0; i < markers.size() && !chosen; ++i)
          if (markers[i].Icon == GUN_HAND_ICON && !MarkerOfADownedEnemy(markers[i])) index = i, chosen = true;
      for (size_t i = 0; i < markers.size() && !chosen; ++i)
        if (!MarkerOfADownedEnemy(markers[i])) index = i, chosen = true;
      break;
    }
    case TargetChoice::Nearest:
      // The lowest marker, passing over one a person has seen spent (a prop already broken, an enemy down):
      // nobody shoots a shattered bottle twice.
      index = markers.size() - 1;
      for (size_t i = markers.size(); i-- > 0;)
        if (!MarkerOfADownedEnemy(markers[i])) {
          index = i;
          break;
        }
      break;
    case TargetChoice::Random:
      index = std::min(markers.size() - 1, static_cast<size_t>(Uniform(0.0f, 1.0f) * markers.size()));
      break;
  }
  m_shotMarker = markers[index];
  const float value = markers[index].Value + m_skill.AimNoise * Normal();
  return std::clamp(value, 0.0005f, 1.0f);
}

static bool SameLayout(const std::vector<ScreenMarker>& a, const std::vector<ScreenMarker>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].Value - b[i].Value) > 1e-4f || a[i].Icon != b[i].Icon) return false;
  return true;
}

// The bar whose marked share grew since the release (or that went, its enemy now down) is the shot marker's.
void AutoplayBot::LearnWhoseMarker() {
  if (!m_view.AimingBarShown || m_view.BulletsToAim + m_view.BulletsAimed == 0) {
    m_learned.clear(), m_layout.clear(), m_disarmed.clear();  // between duels
    m_pendingLearn = false;
    return;
  }
  if (m_view.BulletsAimed == 0) m_disarmed.clear();  // a new duel's first shot is still to come
  if (m_pendingLearn) {
    m_pendingLearn = false;
    const void* owner = nullptr;
    for (const ScreenView::HealthBar& before : m_barsAtShot) {
      const ScreenView::HealthBar* now = nullptr;
      for (const ScreenView::HealthBar& b : m_view.HealthBars)
        if (b.Id == before.Id) now = &b;
      if (!now || now->Marked > before.Marked + 1e-4f) owner = before.Id;
    }
    if (owner && m_shotMarker.Icon == GUN_HAND_ICON &&
        std::find(m_disarmed.begin(), m_disarmed.end(), owner) == m_disarmed.end())
      m_disarmed.push_back(owner);
    // A shot that landed in a marker's window and moved no health bar hit a prop, which one hit breaks (the
    // target board takes three, but its marker is worth little): that marker is spent.
    const bool landed = std::fabs(m_fillAtRelease - m_shotMarker.Value) < m_shotMarker.HalfWindow;
    // A marker's owner is known only while the bar keeps the layout the shot was aimed on.
    if ((owner || landed) && SameLayout(m_layoutAtShot, m_view.Markers)) {
      if (!SameLayout(m_layout, m_view.Markers)) m_learned.clear();
      m_layout = m_view.Markers;
      m_learned.push_back({m_shotMarker.Value, m_shotMarker.Icon, owner});
    }
  }
  if (!m_layout.empty() && !SameLayout(m_layout, m_view.Markers)) m_learned.clear(), m_layout.clear();
}

bool AutoplayBot::MarkerOfADownedEnemy(const ScreenMarker& marker) const {
  for (const Learned& l : m_learned) {
    if (std::fabs(l.Value - marker.Value) > 1e-4f || l.Icon != marker.Icon) continue;
    if (!l.Bar) return true;  // a prop already hit
    if (std::find(m_disarmed.begin(), m_disarmed.end(), l.Bar) != m_disarmed.end()) return true;
    bool standing = false;
    for (const ScreenView::HealthBar& b : m_view.HealthBars) standing = standing || (b.Id == l.Bar && b.Standing());
    return !standing;
  }
  return false;
}

double AutoplayBot::Reaction() {
  return m_skill.ReactionTime * Uniform(1.0f - REACTION_SPREAD, 1.0f + REACTION_SPREAD);
}

// Both drawn from the bot's own generator with plain arithmetic, so a seed gives the same choices everywhere.
float AutoplayBot::Uniform(float lo, float hi) {
  const double unit = static_cast<double>(m_random()) / 4294967296.0;  // [0, 1)
  return lo + static_cast<float>(unit) * (hi - lo);
}

float AutoplayBot::Normal() {
  const double u1 = 1.0 - static_cast<double>(m_random()) / 4294967296.0;  // (0, 1]
  const double u2 = static_cast<double>(m_random()) / 4294967296.0;
  return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2));
}

}  // namespace Corvane::Autoplay
