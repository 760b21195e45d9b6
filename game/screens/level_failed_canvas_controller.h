#pragma once
// The screen of a failed level: retry (the level over from its start, store included), continue (the current
// duel again from its countdown, keeping the reputation the level has banked) and the main menu (its button or
// Esc). Retry and continue enter the gameplay view directly; the main menu is reached through the transition.
//
// Continue is paid for by a rewarded advert when one is loaded (or granted at once where adverts are removed):
// the duel resumes when the advert has earned its reward, and only while this screen is still the one shown.
// Without an advert to show, continue goes on at once. While the advert plays, continue asks for nothing more.
#include "engine/core/ref.h"
#include "game/screens/revealed_canvas_controller.h"

namespace engine {
class Text;
}

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Dueling::CanvasControllers {

class LevelFailedCanvasController : public RevealedCanvasController {
 public:
  engine::Ref<Controlling::Core::ViewState> GameplayViewState;
  engine::Ref<Controlling::Core::ViewState> MainMenuViewState;
  engine::Ref<engine::Text> ReasonText;  // why the duel was lost
  engine::Ref<engine::Text> HintText;    // what continue and retry do

  void UserRequestRetryLevel();
  void UserRequestDiscardProgressAndExitToMenu();
  void UserRequestWatchAdToContinue();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool IsWaitingForAdvert() const { return m_waitingForAdvert; }

 private:
  void ContinueCurrentDuel();

  bool m_waitingForAdvert = false;
};

}  // namespace Corvane::Dueling::CanvasControllers
