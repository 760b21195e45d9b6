#pragma once
// Tweens of the current world: a value driven from where it stands to an end value over a duration, through
// a getter and a setter. The start value is read when the delay is over. The default ease is OutQuad.
//
//   Tween::To(&image, [&] { return image.fillAmount; }, [&](float v) { image.fillAmount = v; }, 1.0f, 0.15f)
//       .SetTarget(&image, "fillAmount");   // a later fill tween of this image replaces this one
//   Tween::Scale(icon.transform(), Vec3::One, 0.1f).SetDelay(0.05f).OnComplete([] { ... });
//
// The owner (may be null) bounds the tween's life: once it is destroyed, the tween ends without calling back
// and the getter and setter are never called again. Value types: float, Vector2, Vector3, Color.
#include <type_traits>

#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace tween_detail {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }

template <class G>
using ValueOf = std::decay_t<std::invoke_result_t<G&>>;

}  // namespace tween_detail

class Tween {
 public:
  template <class G, class S>
  static Tweener To(Object* owner, G getter, S setter, tween_detail::ValueOf<G> end, float duration);

  // Local scale of a transform (owned by and keyed on the transform).
  static Tweener Scale(Transform& transform, const Vector3& end, float duration);

  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);

  // The current world's tween system; InvalidOperationException when there is no world.
  static TweenSystem& System();
};

template <class G, class S>
Tweener Tween::To(Object* owner, G getter, S setter, tween_detail::ValueOf<G> end, float duration) {
  using T = tween_detail::ValueOf<G>;
  static_assert(std::is_invocable_v<S&, T>, "the setter must take the getter's value type");
  auto core = std::make_shared<tween_detail::TweenCore>();
  if (owner) core->owner = owner->Id();
  core->target = owner;
  core->duration = duration > 0.0f ? duration : 0.0f;
  auto start = std::make_shared<T>();
  core->captureStart = [getter, start]() mutable { *start = getter(); };
  core->apply = [setter, start, end](float p) mutable { setter(tween_detail::Lerp(*start, end, p)); };
  core->applyEnd = [setter, end]() mutable { setter(end); };
  return System().Add(std::move(core));
}

}  // namespace engine
