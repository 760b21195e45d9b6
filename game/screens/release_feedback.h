#pragma once
// What a release says at once, beside the aiming bar: a word at the release's height ("PERFECT", "HIT",
// "MISS"), so the outcome reads without telling colours apart, and on a hit the picked zone's window lit and its
// icon pulsing once. Both fade within the feedback's duration of real time, so slow motion does not hold them.
//
// It draws with the screen's editor parts and its marker pool (bound by reference when the screen is made);
// the lit zone's own colour is kept and given back when the feedback ends.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class ShotTargetMarker;

class ReleaseFeedback {
 public:
  struct Parts {
    const engine::Ref<engine::RectTransform>& plate;  // the word's plate, placed and shown with it; optional
    const engine::Ref<engine::Text>& text;           // optional
    const float& duration;                           // s of real time
    const float& pulseScale;                         // the picked zone's icon grows to this and back
    const engine::Color& pickedZoneColor;            // the picked zone's window while lit
    const std::vector<engine::Ref<ShotTargetMarker>>& markers;
  };
  explicit ReleaseFeedback(Parts parts) : m_parts(parts) {}

  // The word for a release: MISS without a hit, PERFECT within a tenth of the window's centre, else HIT.
  static std::string Word(bool hit, float distanceToPerfect);

  // A release at `height` above the bottom of a bar `barHeight` tall (UI units), lighting marker `marker` (-1:
  // none) on a hit. Ends the feedback of the release before.
  void Show(int marker, bool hit, float distanceToPerfect, float height, float barHeight);
  // Every frame, with the real time since the last: the word fades over the last 40 % and the icon beats once
  // in the first half; at the end everything is put back.
  void Update(float dt);
  // Hidden, the lit zone's colour and icon size given back.
  void End();

 private:
  engine::GameObject* WordObject() const;

  Parts m_parts;
  int m_marker = -1;   // the lit marker, -1 for none or a miss
  float m_age = -1.0f;  // s since the release; < 0: nothing shown
  engine::Color m_zoneColor{1.0f, 1.0f, 1.0f, 0.4f};  // the lit zone's own colour
};

}  // namespace Corvane::Dueling::CanvasControllers
