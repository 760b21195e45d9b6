#pragma once
// A cut-out dummy: breaks into flying fragments, with its own hit sound.
#include "game/actors/props/shattering_item_controller.h"

namespace Corvane::Dueling {

class CutoutGuyController final : public ShatteringItemController {
 public:
  CutoutGuyController()
      : ShatteringItemController({0.5f, 0.3f, 0.2f, 20.0f}, &Controlling::Core::AudioRegistry::CutoutGuyHit) {}
};

}  // namespace Corvane::Dueling
