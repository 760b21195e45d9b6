/*
 * Runs one scene's view states: Awake deactivates them, Initialize enters one, and Update drives
 * the current one. Start makes the scene current with the application before calling Initialize,
 * because that hand-over brings the progression the states may read. Later switches go through
 * SetViewState, which also hands the new state's camera target to the rig.
 */
#include "game/shell/application_scene.h"

#include <algorithm>

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/camera/camera_controller.h"
#include "game/shell/application.h"
#include "game/shell/i_progression.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

using Corvane::Controlling::Application;

Corvane::Dueling::CameraController* ApplicationScene::CurrentCameraController() const {
  return m_cameraController.Get();
}

Corvane::Controlling::Core::IProgression* ApplicationScene::Progression() const {
  return m_progressionObject ? m_progression : nullptr;
}

void ApplicationScene::SetProgression(Corvane::Controlling::Core::IProgression* progression) {
  m_progression = progression;
  m_progressionObject = dynamic_cast<engine::Object*>(progression);
}

void ApplicationScene::Awake() {
  // Every state starts out deactivated, even though none was ever entered.
  if (!ViewStates) return;
  for (auto& state : *ViewStates)
    if (state) state->Deactivate(*this);
}

void ApplicationScene::Start() {
  Application::Instance().SetCurrentScene(this);
  Initialize();
}

void ApplicationScene::Update() {
  if (CurrentViewState) CurrentViewState->OnViewStateUpdate();
}

void ApplicationScene::Initialize() {
  // The rig comes before the first state, since SetViewState passes the camera target to it;
  // without a rig that step is skipped.
  if (CameraControllerTemplates) {
    engine::GameObject* rig = CameraControllerTemplates.Instantiate(world());
    if (rig) m_cameraController = rig->GetComponentInChildren<Corvane::Dueling::CameraController>(true);
  }
  if (!ViewStates) throw engine::InvalidOperationException("No views are defined in " + Name);
  ViewState* first = StartingViewState ? StartingViewState.Get() : nullptr;
  if (!first) {
    if (ViewStates->empty())
      throw engine::InvalidOperationException("Scene " + Name + " lists no view states to start in.");
    // May be an empty entry; SetViewState then logs an error and enters nothing.
    first = (*ViewStates)[0].Get();
  }
  SetViewState(first);
}

void ApplicationScene::SetViewState(ViewState* newViewState) {
  if (!newViewState) {
    engine::Log::Error("Requested view state is null!");
    return;
  }
  bool listed = ViewStates && std::any_of(ViewStates->begin(), ViewStates->end(),
                                          [&](const engine::Ref<ViewState>& s) { return s.Get() == newViewState; });
  // A state outside the list is refused and the current one stays active.
  if (!listed) {
    engine::Log::Message("Cannot set view state to the current view!");
    return;
  }
  // Setting the current state again skips its deactivation but still runs Activate and the camera
  // step.
  if (CurrentViewState && CurrentViewState.Get() != newViewState) CurrentViewState->Deactivate(*this);
  newViewState->Activate(*this);
  if (auto* rig = CurrentCameraController()) rig->SetTargetParameters({newViewState->TargetCameraParameters});
}

ENGINE_REGISTER_COMPONENT(ApplicationScene, "ApplicationScene", [](engine::TypeBuilder<ApplicationScene>& t) {
  using P = Corvane::Controlling::Core::CameraParameters;
  // TargetCameraParameters goes through a setter because the member is a shared pointer: the
  // loaded values are moved into the object it already holds.
  t.Field("Name", &ApplicationScene::Name)
      .Field("ViewStates", &ApplicationScene::ViewStates)
      .Field("StartingViewState", &ApplicationScene::StartingViewState)
      .Field("TransitionViewState", &ApplicationScene::TransitionViewState)
      .Field("CameraControllerTemplates", &ApplicationScene::CameraControllerTemplates)
      .Field("CameraDestinationProximity", &ApplicationScene::CameraDestinationProximity)
      .Setter("TargetCameraParameters", [](ApplicationScene& s, P p) { *s.TargetCameraParameters = std::move(p); });
});
