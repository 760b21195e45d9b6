#pragma once
// Base of every screen canvas. Show and Hide switch the canvas's own object, so a screen that registers event
// listeners when enabled listens only while shown.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ApplicationScene;
namespace engine {
class Canvas;
}

namespace Corvane::Controlling::Core {

class IProgression;
class ViewState;

class ViewStateCanvasController : public engine::Component {
 public:
  bool VisibleAtViewStateActivation = true;
  engine::Ref<ViewState> OwnerViewState;

  // Derived screens extend this and call it first.
  void OnEnable() override;
  virtual void Show();
  virtual void Hide();

  // The scene this canvas belongs to (the nearest above it) and the progression that scene was handed; none for
  // a canvas outside a scene.
  ApplicationScene* Scene() const;
  IProgression* Progression() const;

 protected:
  engine::Ref<engine::Canvas> _canvas;
};

}  // namespace Corvane::Controlling::Core
