/*
 * Keeps the ids of registered animators in order, without duplicates, and advances them each
 * frame. Destroyed components are dropped from the list, and ids are resolved again just before
 * use.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(World& world) {
  if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
  return *world.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(Animator& animator) {
  if (std::find(m_animators.begin(), m_animators.end(), animator.Id()) == m_animators.end())
    m_animators.push_back(animator.Id());
}

void AnimationSystem::Unregister(Animator& animator) { std::erase(m_animators, animator.Id()); }

void AnimationSystem::OnComponentDestroyed(World&, Component& component) { std::erase(m_animators, component.Id()); }

void AnimationSystem::OnAnimate(World&, float deltaTime) {
  // Walking a copy lets Advance register or unregister animators without disturbing the loop. One
  // unregistered midway is still advanced this frame if its id resolves.
  m_walk = m_animators;
  float unscaled = Time::UnscaledDeltaTime();
  for (ObjectId id : m_walk) {
    auto* animator = static_cast<Animator*>(Object::Resolve(id));
    if (!animator) continue;
    float dt = animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : deltaTime;
    GuardedCall("Advance", *animator, [&] { animator->Advance(dt); });
  }
}

}  // namespace engine
