#pragma once
// Scene-data component wired to the shoot button; the duel's aiming goes through the gameplay screen instead,
// so the shoot input does nothing.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class PlayerInputHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> ShootButton;

  void OnShootInput() {}
};
