#pragma once
// Hooks the sound service into a world's frame: after rendering, the backend moves on by the frame's real
// (unscaled) time, so slow motion does not slow sound. Added by the first AudioSource enabled in a world.
// Hazard: two worlds stepping in the same process would both advance the one service.
#include "engine/core/world.h"

namespace engine {

class AudioFrameSystem : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Audio; }
  void OnRender(World& world) override;
  // The world's system, added when missing.
  static AudioFrameSystem& In(World& world);
};

}  // namespace engine
