#pragma once
// The show-and-hide pattern of the animated screens: Show activates the canvas and sets the reveal parameter to
// 1, Hide sets it to 0, and HideCompleted (the end of the hide animation) keeps the canvas active only while the
// parameter reads 1 again, so a screen shown again during its hide stays. The reveal switches the animated part at
// once (see reveal.h), so Hide ends with HideCompleted.
#include <string>

#include "engine/core/ref.h"
#include "game/shell/view_state_canvas_controller.h"

namespace engine {
class Animator;
}

namespace Corvane::Dueling::CanvasControllers {

class RevealedCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  std::string RevealParameterName = "Reveal";
  engine::Ref<engine::Animator> AnimationController;

  RevealedCanvasController() { VisibleAtViewStateActivation = true; }

  void Show() override;
  void Hide() override;
  void HideCompleted();
  void ShowCompleted() {}

  int reveal() const { return m_reveal; }

 protected:
  void SetRevealValue(int value);

 private:
  int m_reveal = 0;  // the reveal parameter as last set
};

}  // namespace Corvane::Dueling::CanvasControllers
