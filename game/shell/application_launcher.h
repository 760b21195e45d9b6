#pragma once
// Entry point placed in the first scene: starts the application once, then removes itself.
#include "engine/core/component.h"

class ApplicationLauncher : public engine::Component {
 public:
  void OnEnable() override;
};
