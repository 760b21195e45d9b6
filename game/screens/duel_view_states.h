#pragma once
// The duel scene's view states. Only the gameplay state has behaviour of its own: entering it prepares the
// current game, unless the entry resumes the current duel (the failure screen's continue): then the level's
// reputation so far is kept and the duel starts again at its countdown.
#include "game/shell/view_state.h"

namespace Corvane::Dueling {

class DuelingGameGameplayViewState : public Corvane::Controlling::Core::ViewState {
 public:
  void OnViewStateEntry() override;
  // The next entry (only) skips the preparation: the store stays hidden and "StartLevelEvent" starts the
  // countdown of the duel as it stands.
  void ResumeCurrentDuelOnNextEntry() { m_resumeOnNextEntry = true; }

 private:
  bool m_resumeOnNextEntry = false;
};
class MainMenuViewState : public Corvane::Controlling::Core::ViewState {};
class StoreViewState : public Corvane::Controlling::Core::ViewState {};
class GameSettingsViewState : public Corvane::Controlling::Core::ViewState {};
class LevelSuccessViewState : public Corvane::Controlling::Core::ViewState {};
class LevelFailedViewState : public Corvane::Controlling::Core::ViewState {};
class DailyRewardViewState : public Corvane::Controlling::Core::ViewState {};

}  // namespace Corvane::Dueling
