/*
 * Passes the static tween calls on to the current world's TweenSystem. The world is looked up on
 * every call, so Kill, KillAll and IsTweening also throw when there is none.
 */
#include "engine/tween/tween.h"

#include "engine/core/errors.h"

namespace engine {

TweenSystem& Tween::System() {
  World* world = World::Current();
  if (!world) throw InvalidOperationException("Tweens need a world, and none exists");
  return TweenSystem::Of(*world);
}

Tweener Tween::Scale(Transform& transform, const Vector3& end, float duration) {
  Transform* t = &transform;
  // Both lambdas hold the bare pointer, so the transform must still exist whenever they run.
  return To(t, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end, duration)
      .SetTarget(t, "localScale");
}

int Tween::Kill(const void* target, bool complete) { return System().Kill(target, complete); }
int Tween::KillAll(bool complete) { return System().KillAll(complete); }
bool Tween::IsTweening(const void* target) { return System().IsTweening(target); }

}  // namespace engine
