#pragma once
// The scene's transition state: shown while the camera travels to the next state, which it enters once the
// completion test (usually the rig's IsCloseToDestination) says so.
#include <functional>

#include "game/shell/view_state.h"

class ApplicationScene;

namespace Corvane::Dueling {

using TransitionCheckDelegate = std::function<bool()>;

class TransitionViewState : public Corvane::Controlling::Core::ViewState {
 public:
  engine::Ref<Corvane::Controlling::Core::ViewState> NextViewState;
  TransitionCheckDelegate TransitionCompleteTestCallback;

  void OnViewStateUpdate() override;

  // The way screens move `scene` (the caller's own) to another of its view states through a camera move.
  static void TransitionTo(ApplicationScene& scene, Corvane::Controlling::Core::ViewState& next);
  // The same for the scene `next` belongs to (its Scene, found at Awake).
  static void TransitionTo(Corvane::Controlling::Core::ViewState& next);

 private:
  engine::Ref<ApplicationScene> m_scene;  // the scene whose move this is
};

}  // namespace Corvane::Dueling
