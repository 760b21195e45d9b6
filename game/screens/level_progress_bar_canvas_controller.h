#pragma once
// The strip over a running level: the current and next level numbers, the reputation collected toward passing
// the level with a star riding the end of the fill, and the coin wallet, which pulses when money is earned or
// spent. The duel game is found lazily, so the next level's game is picked up the frame after a level change;
// a requirement of 0 shows a full bar.
#include <string>

#include "engine/core/ref.h"
#include "game/shell/view_state_canvas_controller.h"

namespace engine {
class Animator;
class Component;
class Image;
class Text;
}  // namespace engine

namespace Corvane::Dueling {
class DuelingGame;
}

namespace Corvane::Dueling::CanvasControllers {

class LevelProgressBarCanvasController : public Controlling::Core::ViewStateCanvasController {
 public:
  engine::Ref<engine::Text> LeftLevel;
  engine::Ref<engine::Text> RightLevel;
  engine::Ref<engine::Image> Bar;  // filled image, 0..1
  engine::Ref<engine::Image> Star;
  std::string RevealParameterName = "Reveal";
  engine::Ref<engine::Animator> AnimationController;
  engine::Ref<engine::Image> AccountBalanceImage;
  engine::Ref<engine::Text> AccountBalanceText;

  void UpdateAccountBalanceText(int value);
  void HideCompleted();

  void OnEnable() override;
  void OnDisable() override;
  void Show() override;
  void Hide() override;
  void Update() override;

 private:
  void Listen(bool on);  // the one list of what the screen hears while enabled
  void RefreshBar();
  DuelingGame* Game() const;
  engine::Ref<engine::Component> m_Game;  // the DuelingGame, or none
};

}  // namespace Corvane::Dueling::CanvasControllers
