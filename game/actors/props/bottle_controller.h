#pragma once
// A bottle: shatters into shards that fly along the shot, with the sound of breaking glass.
#include "game/actors/props/shattering_item_controller.h"

namespace Corvane::Dueling {

class BottleController final : public ShatteringItemController {
 public:
  BottleController() : ShatteringItemController({1.0f, 0.2f, 0.5f, 14.0f}, &Controlling::Core::AudioRegistry::GlassBreak) {}
};

}  // namespace Corvane::Dueling
