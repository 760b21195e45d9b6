#pragma once
// A player made of code. Every frame it looks at the screen (ScreenReader) and answers with the pointer events
// a mouse would make: taps on the buttons of the menus, the store, the result screens and the reward chest, and
// on the gameplay screen a press, an upward drag watched until the bar's fill reaches the value it chose, and a
// release. It is an input backend, so the game sees it exactly as it sees a person; it never calls the game.
//
// Its choices come from its skill (noise, reaction time, marker choice, buying) and its own random generator,
// seeded apart from the game's, so a seed gives the same game and the same decisions.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/input_backend.h"
#include "game/autoplay/autoplay_skill.h"
#include "game/autoplay/screen_reader.h"

namespace engine {
class World;
}

namespace Corvane::Autoplay {

class AutoplayBot final : public engine::InputBackend {
 public:
  AutoplayBot(engine::World& world, AutoplaySkill skill, uint32_t seed);

  void Poll(std::vector<engine::InputEvent>& out) override;

  // Asked before the failure screen's retry: false makes the bot stop tapping there (it has given up).
  void SetRetryAllowed(std::function<bool()> allowed) { m_retryAllowed = std::move(allowed); }

  const AutoplaySkill& skill() const { return m_skill; }
  int releases() const { return m_releases; }  // drags the bot let go of (the game may also force a shot)
  double clock() const { return m_clock; }     // s of unscaled time the bot has watched

 private:
  enum class Phase { Watching, Pressed, Dragging, Tapping };

  void Watch(std::vector<engine::InputEvent>& out);
  void StepDrag(std::vector<engine::InputEvent>& out);
  bool AimingPossible() const;
  std::string ChooseButton();
  std::string StoreChoice();
  void StartDrag(std::vector<engine::InputEvent>& out);
  void Release(std::vector<engine::InputEvent>& out);
  float ChooseReleaseValue();
  double Reaction();  // the reaction time with a person's spread around it
  float Uniform(float lo, float hi);
  float Normal();
  void LearnWhoseMarker();  // after a shot: whose health bar moved
  bool MarkerOfADownedEnemy(const ScreenMarker& marker) const;

  engine::World& m_world;
  AutoplaySkill m_skill;
  std::mt19937 m_random;
  ScreenReader m_reader;
  ScreenView m_view;
  std::function<bool()> m_retryAllowed;

  Phase m_phase = Phase::Watching;
  double m_clock = 0.0;            // s, unscaled, at the start of the frame being polled
  double m_actAt = -1.0;           // when the planned action is due; < 0: nothing planned
  std::string m_planned;           // the button planned, "" for a shot
  double m_quietUntil = 0.0;       // after a tap the screen needs a moment to change
  bool m_buyDamageNext = true;     // alternate buying
  engine::Vector2 m_pointer{0.0f};
  float m_releaseValue = 0.0f;     // the bar value this drag aims to let go at
  float m_fillAtMove = 0.0f;       // the fill before the last move
  float m_fillAtRelease = 0.0f;    // the fill last seen before letting go
  float m_lastMove = 0.0f;         // px of the last upward move
  int m_dragFrames = 0;
  int m_releases = 0;
  // What a person learns by watching the health bars after each shot: which enemy a marker stands for, until the
  // bar is laid out anew. Enemies shot in the gun hand count as done too. A prop's marker, once hit, is spent.
  struct Learned {
    float Value;
    std::string Icon;
    const void* Bar;  // null: a prop's marker already hit
  };
  std::vector<Learned> m_learned;
  std::vector<ScreenMarker> m_layout;                 // the markers the learned entries belong to
  std::vector<ScreenMarker> m_layoutAtShot;
  std::vector<ScreenView::HealthBar> m_barsAtShot;    // the health bars as they were at the last release
  std::vector<const void*> m_disarmed;
  ScreenMarker m_shotMarker;
  bool m_pendingLearn = false;
};

}  // namespace Corvane::Autoplay
