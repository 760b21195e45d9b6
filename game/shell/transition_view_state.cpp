/*
 * Moves a scene from one view state to another by way of its transition state. TransitionTo fills
 * in the scene, the target, the camera parameters and the completion test, then activates the
 * transition; OnViewStateUpdate polls that test and makes the final switch.
 */
#include "game/shell/transition_view_state.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "game/camera/camera_controller.h"
#include "game/shell/application_scene.h"

namespace Corvane::Dueling {

void TransitionViewState::OnViewStateUpdate() {
  if (!TransitionCompleteTestCallback || !TransitionCompleteTestCallback()) return;
  Corvane::Controlling::Core::ViewState* next = NextViewState.Get();
  // Cleared before the switch, so it happens once, and a transition started during SetViewState
  // keeps its own new test.
  TransitionCompleteTestCallback = nullptr;
  engine::Log::Message("Transitioning to " + (next ? next->Name : std::string()) + " View State.");
  // The scene given to TransitionTo wins over the one found at Awake.
  if (ApplicationScene* scene = m_scene ? m_scene.Get() : Scene.Get()) scene->SetViewState(next);
}

void TransitionViewState::TransitionTo(Corvane::Controlling::Core::ViewState& next) {
  if (ApplicationScene* scene = next.Scene.Get()) return TransitionTo(*scene, next);
  engine::Log::Error("View state " + next.Name + " belongs to no scene; there is nothing to switch.");
}

void TransitionViewState::TransitionTo(ApplicationScene& scene, Corvane::Controlling::Core::ViewState& next) {
  if (!scene.TransitionViewState) {
    engine::Log::Error("No transition view state in the current scene; switching to " + next.Name + " directly.");
    scene.SetViewState(&next);
    return;
  }
  TransitionViewState& transition = *scene.TransitionViewState;
  transition.m_scene = &scene;
  transition.NextViewState = &next;
  // The transition borrows the target's camera parameters, so the camera already heads for the
  // next state's place.
  transition.TargetCameraParameters = next.TargetCameraParameters;
  // Without a rig there is no camera move to wait for.
  engine::Ref<CameraController> rig(scene.CurrentCameraController());
  // The Ref is captured by value and checked on each poll: if the rig is destroyed during the
  // move, the test passes instead of waiting forever.
  transition.TransitionCompleteTestCallback = [rig] { return !rig || rig->IsCloseToDestination(); };
  scene.SetViewState(&transition);
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::TransitionViewState, "TransitionViewState",
                          [](engine::TypeBuilder<Corvane::Dueling::TransitionViewState>& t) {
                            t.Base<Corvane::Controlling::Core::ViewState>().Field(
                                "NextViewState", &Corvane::Dueling::TransitionViewState::NextViewState);
                          });
