#pragma once
// Handle to one running tween, with the settings chained after creation:
//   Tween::To(owner, getter, setter, end, 0.2f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete(f);
// Settings take effect at the tween's next advance, so chaining in the creating expression is always in time.
// A handle outliving its tween is harmless: every call on it does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenSystem;

namespace tween_detail {

struct TweenCore {
  ObjectId owner;                          // null: the tween belongs to no object
  const void* target = nullptr;            // with `property`, what a newer tween replaces
  std::string property;
  float delay = 0.0f;                      // seconds before the tween starts
  float duration = 0.0f;                   // seconds from start to end
  Ease ease = Ease::OutQuad;
  bool unscaled = false;                   // advance by real frame time, not game time
  double elapsed = 0.0;                    // seconds since creation, delay included
  bool started = false;                    // the start value was read
  bool finished = false;                   // completed or killed
  int64_t createdInFrame = -1;             // frame whose clock already ran when the tween was made
  std::function<void()> captureStart;      // reads the getter
  std::function<void(float)> apply;        // writes the value at eased progress p
  std::function<void()> applyEnd;          // writes exactly the end value
  std::function<void()> onComplete;
  TweenSystem* system = nullptr;
};

}  // namespace tween_detail

class Tweener {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<tween_detail::TweenCore> core) : m_core(std::move(core)) {}

  Tweener& SetDelay(float seconds);
  Tweener& SetEase(Ease ease);
  Tweener& OnComplete(std::function<void()> callback);
  // Real frame time instead of game time (keeps going in slow motion and pause).
  Tweener& SetUnscaled(bool unscaled = true);
  // Names what the tween drives; any running tween of the same target and property is killed now.
  Tweener& SetTarget(const void* target, std::string_view property);

  // Ends the tween; with complete, first jumps to the end value and calls back.
  void Kill(bool complete = false);
  bool IsActive() const { return m_core && !m_core->finished; }

 private:
  std::shared_ptr<tween_detail::TweenCore> m_core;
};

}  // namespace engine
