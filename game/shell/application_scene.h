#pragma once
// One per scene: owns the scene's view states, enters the starting one on the first frame, switches between
// them, and instantiates the scene's camera rig.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "game/camera/camera_parameters.h"

namespace Corvane::Controlling::Core {
class IProgression;
class ViewState;
}
namespace Corvane::Dueling {
class TransitionViewState;
class CameraController;
}  // namespace Corvane::Dueling

class ApplicationScene : public engine::Component {
 public:
  using ViewState = Corvane::Controlling::Core::ViewState;

  std::string Name;
  std::optional<std::vector<engine::Ref<ViewState>>> ViewStates;  // absent: the scene fails its set-up
  engine::Ref<ViewState> StartingViewState;
  engine::Ref<Corvane::Dueling::TransitionViewState> TransitionViewState;
  engine::Ref<ViewState> CurrentViewState;
  engine::TemplateRef CameraControllerTemplates;  // one rig template, despite the name
  float CameraDestinationProximity = 0.001f;      // not consulted
  Corvane::Controlling::Core::CameraParametersPtr TargetCameraParameters =
      std::make_shared<Corvane::Controlling::Core::CameraParameters>();  // not consulted

  Corvane::Dueling::CameraController* CurrentCameraController() const;
  // The player's progression, as the application handed it in (a component implementing it); none before
  // that, or once it is destroyed. The scene's screens and view states read it here.
  Corvane::Controlling::Core::IProgression* Progression() const;
  void SetProgression(Corvane::Controlling::Core::IProgression* progression);

  void SetViewState(ViewState* newViewState);
  virtual void Initialize();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<Corvane::Dueling::CameraController> m_cameraController;
  Corvane::Controlling::Core::IProgression* m_progression = nullptr;
  engine::Ref<engine::Object> m_progressionObject;
};
