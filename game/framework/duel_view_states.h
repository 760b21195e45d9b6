#pragma once
// The duel scene's view states. Only the gameplay state has behaviour of its own: entering it prepares the
// current game.
#include "game/framework/view_state.h"

namespace Corvane::Dueling {

class DuelingGameGameplayViewState : public Corvane::Controlling::Core::ViewState {
 public:
  void OnViewStateEntry() override;
};
class MainMenuViewState : public Corvane::Controlling::Core::ViewState {};
class StoreViewState : public Corvane::Controlling::Core::ViewState {};
class GameSettingsViewState : public Corvane::Controlling::Core::ViewState {};
class LevelSuccessViewState : public Corvane::Controlling::Core::ViewState {};
class LevelFailedViewState : public Corvane::Controlling::Core::ViewState {};
class DailyRewardViewState : public Corvane::Controlling::Core::ViewState {};

}  // namespace Corvane::Dueling
