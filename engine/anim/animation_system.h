#pragma once
// Advances every enabled Animator of a world in the animation stage of the frame (after routines, before
// tweens), in the order they were enabled. Animators enabled during the walk start in the next frame.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Animator;

class AnimationSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Animation; }
  static AnimationSystem& Of(World& world);  // added when absent

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  size_t animatorCount() const { return m_animators.size(); }

  void OnAnimate(World& world, float deltaTime) override;
  void OnComponentDestroyed(World& world, Component& component) override;

 private:
  std::vector<ObjectId> m_animators;
  std::vector<ObjectId> m_walk;  // reused snapshot
};

}  // namespace engine
