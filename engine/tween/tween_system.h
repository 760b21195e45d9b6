#pragma once
// Runs the tweens of one world at the tween stage of each frame (after animators, before LateUpdate).
// Time counts from the game time at creation: a tween made during a frame (in Update, a routine, an
// animation event) first advances in the next frame, so it lands on its end value in the first frame whose
// clock is at least creation time + delay + duration. A tween whose owner is destroyed ends there without
// calling back.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tweener.h"

namespace engine {

class TweenSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Tweens; }
  // The world's tween system, added when absent.
  static TweenSystem& Of(World& world);
  ~TweenSystem() override;

  Tweener Add(std::shared_ptr<tween_detail::TweenCore> core);
  void OnTween(World& world, float deltaTime) override;

  // Ends the tweens whose target or owner is `target`; with complete, they jump to their end values and call
  // back. Returns how many ended.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  int activeCount() const;

  // The running tween for this target and property, if any, is killed (a new one replaces it).
  void Replace(const tween_detail::TweenCore& newer);
  static void Finish(tween_detail::TweenCore& core, bool complete);

 private:
  static bool Matches(const tween_detail::TweenCore& core, const void* target);
  static bool OwnerAlive(const tween_detail::TweenCore& core);
  static bool Advance(tween_detail::TweenCore& core, float scaledDelta);  // true once it ended
  template <class F>
  int KillWhere(F&& match, bool complete);

  std::vector<std::shared_ptr<tween_detail::TweenCore>> m_tweens;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> m_added;  // started during a walk
  bool m_walking = false;
};

}  // namespace engine
