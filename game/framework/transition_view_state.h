#pragma once
// The scene's transition state: shown while the camera travels to the next state, which it enters once the
// completion test (usually the rig's IsCloseToDestination) says so.
#include <functional>

#include "game/framework/view_state.h"

namespace Corvane::Dueling {

using TransitionCheckDelegate = std::function<bool()>;

class TransitionViewState : public Corvane::Controlling::Core::ViewState {
 public:
  engine::Ref<Corvane::Controlling::Core::ViewState> NextViewState;
  TransitionCheckDelegate TransitionCompleteTestCallback;

  void OnViewStateUpdate() override;

  // The way screens move to another view state through a camera move.
  static void TransitionTo(Corvane::Controlling::Core::ViewState& next);
};

}  // namespace Corvane::Dueling
