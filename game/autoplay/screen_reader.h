#pragma once
// What a player sees on the screen, read from the canvases as they are drawn: the aiming bar (where it is and
// how full), the markers laid on it, the bullets still to aim, and the buttons one could tap. Nothing here asks
// the game for its state; a hidden or switched-off element is not seen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace engine {
class World;
}

namespace Corvane::Autoplay {

struct ScreenButton {
  std::string Key;           // "<canvas>:<parent>/<button>", e.g. "IngameStoreCanvas:Damage/Buy"
  engine::Vector2 Centre{0};  // screen pixels, origin bottom-left
  bool Interactable = false;  // the button and every canvas group above it take input
};

struct ScreenMarker {
  float Value = 0.0f;       // where it stands on the bar, 0..1
  float HalfWindow = 0.0f;  // half the drawn hot zone, in bar units (the accuracy upgrades widen the real one)
  std::string Icon;         // the zone's picture: "head", "figure", "hand", "bottle", ...
};

struct ScreenView {
  bool AimingBarShown = false;
  engine::Rect AimingBar;          // screen pixels
  float Fill = 0.0f;               // 0..1, what the bar shows
  std::vector<ScreenMarker> Markers;  // the drawn markers, in the bar's order (highest first)
  int EnemiesStanding = 0;         // health bars over enemies whose number still shows health left
  // The enemies' health bars drawn, each with the share of its health the aimed shots will take and the health
  // its number says is left after them; the object tells one bar from another from frame to frame, as its
  // place over the enemy does for a person.
  struct HealthBar {
    const void* Id = nullptr;
    float Marked = 0.0f;
    int HealthLeft = -1;  // -1: no number drawn
    bool Standing() const { return HealthLeft >= 0 ? HealthLeft > 0 : Marked < 1.0f; }
  };
  std::vector<HealthBar> HealthBars;
  int BulletsToAim = 0;            // bullet icons drawn dim
  int BulletsAimed = 0;            // bullet icons drawn full
  std::vector<ScreenButton> Buttons;

  const ScreenButton* Button(std::string_view key) const;  // null when not drawn
  bool CanTap(std::string_view key) const;                 // drawn and interactable
};

class ScreenReader {
 public:
  // Reads the canvases into `view`, reusing its storage.
  void Read(engine::World& world, ScreenView& view);
};

}  // namespace Corvane::Autoplay
