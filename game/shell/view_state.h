#pragma once
// A view state: a set of canvases to show, optional entry and exit steps, and where the camera rig goes while
// the state is active. Scenes switch between their view states.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/camera/camera_parameters.h"

class ApplicationScene;

namespace Corvane::Controlling::Core {

class ViewStateCanvasController;

class ViewState : public engine::Component {
 public:
  std::string Name;
  engine::Ref<ApplicationScene> Scene;
  std::vector<engine::Ref<ViewStateCanvasController>> Canvases;
  std::function<void()> StateEntryCallback;
  std::function<void()> StateExitCallback;
  CameraParametersPtr TargetCameraParameters = std::make_shared<CameraParameters>();

  bool IsActive() const;

  virtual void OnViewStateEntry() {}
  virtual void OnViewStateUpdate() {}
  virtual void OnViewStateExit() {}

  // Shows the canvases visible at activation, becomes the scene's current state, runs the entry steps.
  void Activate(ApplicationScene& scene);
  // Hides every canvas, runs the exit steps, and stops being the scene's current state.
  void Deactivate(ApplicationScene& scene);

  void Awake() override;
};

}  // namespace Corvane::Controlling::Core
