/*
 * Runs the life of a view state. Awake links the canvases and the owning scene, Activate shows
 * canvases before the entry steps, and Deactivate hides them before the exit steps. The scene's
 * CurrentViewState is the shared record that IsActive reads.
 */
#include "game/shell/view_state.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/shell/application_scene.h"
#include "game/shell/view_state_canvas_controller.h"

namespace Corvane::Controlling::Core {

bool ViewState::IsActive() const { return Scene && Scene->CurrentViewState.Get() == this; }

void ViewState::Awake() {
  for (auto& canvas : Canvases) {
    if (canvas) canvas->OwnerViewState = this;
    else engine::Log::Message("View State " + Name + " has a null value in its canvas array!");
  }
  Scene = GetComponentInParent<ApplicationScene>();
}

void ViewState::Activate(ApplicationScene& scene) {
  for (auto& canvas : Canvases) {
    if (!canvas || !canvas->VisibleAtViewStateActivation) continue;
    canvas->gameObject().SetActive(true);
    // Checked again because activating the object can run code that destroys the canvas.
    if (canvas) canvas->Show();
  }
  // Set before the entry steps, so IsActive is already true inside them.
  scene.CurrentViewState = this;
  engine::Log::Message("Entered view state " + Name + ".");
  if (StateEntryCallback) StateEntryCallback();
  OnViewStateEntry();
}

void ViewState::Deactivate(ApplicationScene& scene) {
  for (auto& canvas : Canvases)
    if (canvas) canvas->Hide();
  if (StateExitCallback) StateExitCallback();
  OnViewStateExit();
  // The exit steps still see this state as current. If one of them made another state current,
  // that choice must not be wiped, hence the comparison.
  if (scene.CurrentViewState.Get() == this) scene.CurrentViewState.Reset();
}

}  // namespace Corvane::Controlling::Core

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::ViewState, "ViewState",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::ViewState>& t) {
                            using V = Corvane::Controlling::Core::ViewState;
                            using P = Corvane::Controlling::Core::CameraParameters;
                            // The camera setter writes into the existing parameters object, so
                            // anyone sharing the pointer sees the loaded values.
                            t.Field("Name", &V::Name)
                                .Field("Canvases", &V::Canvases)
                                .Setter("TargetCameraParameters",
                                        [](V& v, P p) { *v.TargetCameraParameters = std::move(p); });
                          });
