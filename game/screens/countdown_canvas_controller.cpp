/*
 * Steps through a list of texts in one coroutine, whose handle doubles as the "already counting"
 * flag for starting and cancelling. Enabling the canvas only blanks and shows it; the count begins
 * with a separate StartCountdown. The last step differs from the others: it announces the draw and
 * raises the end event as its text appears, then waits and hides the canvas.
 */
#include "game/screens/countdown_canvas_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"
#include "game/duel/duel_events.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "game/shell/event_manager.h"

namespace Corvane::Dueling::CanvasControllers {

// The text is blanked before showing, so the last text of an earlier countdown does not reappear.
void CountdownCanvasController::OnEnable() {
  ViewStateCanvasController::OnEnable();
  SetText("");
  Show();
}

void CountdownCanvasController::Show() { ViewStateCanvasController::Show(); }
void CountdownCanvasController::Hide() { gameObject().SetActive(false); }
void CountdownCanvasController::HideCompleted() { gameObject().SetActive(false); }

// A start while a countdown holds the handle is ignored, so two counts do not write to the same
// text field.
void CountdownCanvasController::StartCountdown() {
  if (CountdownRoutine) return;
  CountdownRoutine = StartCoroutine(Countdown());
}

// Clearing the handle matters as much as stopping the routine: StartCountdown returns at once
// while it is set.
void CountdownCanvasController::CancelCountdown() {
  engine::Log::Message("Cancelling countdown");
  SetText("");
  if (CountdownRoutine) StopCoroutine(CountdownRoutine);
  CountdownRoutine = {};
}

// With the default steps "1" ends after 3 x 0.75 = 2.25 s. "DRAW!" and the end event come at that
// moment, and the canvas hides 2.5 s later, at 4.75 s.
engine::Coroutine CountdownCanvasController::Countdown() {
  for (size_t index = 0; index < CountdownTexts.size(); ++index) {
    const CountdownStepData step = CountdownTexts[index];  // a copy: content may be swapped while waiting
    SetText(step.Text);
    if (index + 1 == CountdownTexts.size()) {
      auto* audio = Controlling::Core::AudioManager::Instance();
      auto* sounds = Controlling::Core::AudioRegistry::Instance();
      if (audio && sounds) audio->PlayGameSfxOneShotRandom(sounds->GunDrawAnnouncement);
      // Raised before the wait, so the duel goes on while the last text is still on screen.
      Core::Raise(DuelEvents::EndCountdown);
      CountdownRoutine = {};
      co_await engine::WaitForSeconds(step.Duration);
      Hide();
      co_return;
    }
    co_await engine::WaitForSeconds(step.Duration);
  }
  // Reached when no step was handled as the last one, as with an empty list: nothing is announced,
  // no event is raised and the canvas is not hidden.
  CountdownRoutine = {};
}

void CountdownCanvasController::SetText(const std::string& text) {
  if (CountdownTextField) CountdownTextField->text = text;
}

}  // namespace Corvane::Dueling::CanvasControllers

ENGINE_REGISTER_OPERATION(Corvane::Dueling::CanvasControllers::CountdownCanvasController, HideCompleted);

// The step type is registered as well, since the CountdownTexts field below is a list of it.
ENGINE_REGISTER_STRUCT(Corvane::Dueling::CanvasControllers::CountdownStepData, "CountdownStepData",
                       [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::CountdownStepData>& t) {
                         using D = Corvane::Dueling::CanvasControllers::CountdownStepData;
                         t.Field("Text", &D::Text).Field("Duration", &D::Duration);
                       });
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CanvasControllers::CountdownCanvasController, "CountdownCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::CanvasControllers::CountdownCanvasController>& t) {
                            using C = Corvane::Dueling::CanvasControllers::CountdownCanvasController;
                            t.Base<Corvane::Controlling::Core::ViewStateCanvasController>()
                                .Field("CountdownTexts", &C::CountdownTexts)
                                .Field("CountdownTextField", &C::CountdownTextField)
                                .Field("RevealParameterName", &C::RevealParameterName)
                                .Field("AnimationController", &C::AnimationController);
                          });
