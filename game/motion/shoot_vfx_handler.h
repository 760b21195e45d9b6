#pragma once
// Relays the shot moment of a gun animation (an animation event calls ShootEvent) to the muzzle effect.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_effect.h"

class ShootVfxHandler : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> MuzzleFlashAndSmoke;

  // Plays the effect together with the effects on its children; nothing when none is set.
  void ShootEvent();
};
