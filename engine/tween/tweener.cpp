/*
 * Writes chained settings straight into the core shared with the tween system, calling the system
 * only to replace a rival tween or to finish this one.
 */
#include "engine/tween/tweener.h"

#include "engine/tween/tween_system.h"

namespace engine {

Tweener& Tweener::SetDelay(float seconds) {
  if (IsActive()) m_core->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tweener& Tweener::SetEase(Ease ease) {
  if (IsActive()) m_core->ease = ease;
  return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
  if (IsActive()) m_core->onComplete = std::move(callback);
  return *this;
}

Tweener& Tweener::SetUnscaled(bool unscaled) {
  if (IsActive()) m_core->unscaled = unscaled;
  return *this;
}

Tweener& Tweener::SetTarget(const void* target, std::string_view property) {
  if (!IsActive()) return *this;
  m_core->target = target;
  m_core->property = property;
  // Replace reads target and property from this core, so both must be stored first.
  if (m_core->system) m_core->system->Replace(*m_core);
  return *this;
}

void Tweener::Kill(bool complete) {
  if (IsActive()) TweenSystem::Finish(*m_core, complete);
}

}  // namespace engine
