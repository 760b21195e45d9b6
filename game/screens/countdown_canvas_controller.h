#pragma once
// Counts a duel in ("3", "2", "1", "DRAW!"), plays the draw announcement and tells the duel the countdown has
// ended, which starts the gang's draw clock. The routine runs on this canvas, so hiding the canvas stops it.
//
// The routine's handle is let go as "DRAW!" shows: a cancel after that no longer stops the text, which stays
// until the canvas hides itself, and a new start then runs a second countdown.
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/ref.h"
#include "game/shell/view_state_canvas_controller.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

struct CountdownStepData {
  std::string Text;
  float Duration = 0.0f;  // s the text stays before the next step
};

class CountdownCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  std::vector<CountdownStepData> CountdownTexts{{"3", 0.75f}, {"2", 0.75f}, {"1", 0.75f}, {"DRAW!", 2.5f}};
  engine::Ref<engine::Text> CountdownTextField;
  std::string RevealParameterName = "Reveal";  // read only: the countdown shows by switching its object
  engine::Ref<engine::Animator> AnimationController;
  engine::CoroutineHandle CountdownRoutine;     // none while idle

  void StartCountdown();
  void CancelCountdown();
  void HideCompleted();

  void OnEnable() override;
  void Show() override;
  void Hide() override;

 private:
  engine::Coroutine Countdown();
  void SetText(const std::string& text);
};

}  // namespace Corvane::Dueling::CanvasControllers
