/*
 * Steps one world's tweens once per tween stage and drops those that have ended. New cores go to
 * m_tweens, or to m_added while OnTween is walking, so the walked list does not grow under its
 * loop. Advance takes a core through delay, start capture and easing, and Finish ends it, whether
 * by completion or by a kill. Ending only flags the core; it leaves the list after the walk, or at
 * the end of KillWhere when no walk is running.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace engine {
namespace {

// Frame times are summed in floating point; a tween must land on its end value in the frame that reaches its
// end time even when the sum falls a hair short.
constexpr double END_SLACK = 1e-5;

}  // namespace

using tween_detail::TweenCore;

TweenSystem& TweenSystem::Of(World& world) {
  if (auto* s = world.GetSystem<TweenSystem>()) return *s;
  return *world.AddSystem<TweenSystem>();
}

TweenSystem::~TweenSystem() {
  // Handles may outlive the world; they must not reach back into a dead system.
  for (auto& c : m_tweens) c->system = nullptr;
  for (auto& c : m_added) c->system = nullptr;
}

Tweener TweenSystem::Add(std::shared_ptr<TweenCore> core) {
  core->system = this;
  World* world = World::Current();
  // The stamp makes Advance skip this tween for the rest of the current frame, whose delta was
  // spent before the tween existed.
  if (world && world->InFrame()) core->createdInFrame = Time::FrameCount();
  (m_walking ? m_added : m_tweens).push_back(core);
  return Tweener(std::move(core));
}

bool TweenSystem::OwnerAlive(const TweenCore& core) { return !core.owner || Object::IsAlive(core.owner); }

void TweenSystem::Finish(TweenCore& core, bool complete) {
  if (core.finished) return;
  // Flagged before the callbacks, so a kill issued from inside them returns at the check above and
  // nothing completes twice.
  core.finished = true;
  if (!complete || !OwnerAlive(core)) return;
  core.applyEnd();
  if (core.onComplete) core.onComplete();
}

bool TweenSystem::Advance(TweenCore& core, float scaledDelta) {
  if (core.finished) return true;
  if (!OwnerAlive(core)) {
    core.finished = true;
    return true;
  }
  if (core.createdInFrame == Time::FrameCount()) return false;
  core.elapsed += core.unscaled ? Time::UnscaledDeltaTime() : scaledDelta;
  if (core.elapsed + END_SLACK < core.delay) return false;
  if (!core.started) {
    core.started = true;
    core.captureStart();
  }
  double run = core.elapsed - core.delay;
  // With delay 0.1, duration 0.2 and elapsed 0.2, run is 0.1 and the eased input 0.5. A zero
  // duration ends here, so the division below never sees it.
  if (run + END_SLACK >= core.duration) {
    Finish(core, true);
    return true;
  }
  core.apply(EvaluateEase(core.ease, static_cast<float>(run / core.duration)));
  return false;
}

void TweenSystem::OnTween(World&, float deltaTime) {
  m_walking = true;
  // Index loop: completion callbacks may kill others (flagged) or add new ones (to m_added).
  for (size_t i = 0; i < m_tweens.size(); ++i) {
    auto core = m_tweens[i];
    GuardedCall("tween", [&] { Advance(*core, deltaTime); });
  }
  m_walking = false;
  std::erase_if(m_tweens, [](const auto& c) { return c->finished; });
  for (auto& c : m_added)
    if (!c->finished) m_tweens.push_back(std::move(c));
  m_added.clear();
}

bool TweenSystem::Matches(const TweenCore& core, const void* target) {
  if (core.finished || !target) return false;
  return core.target == target || (core.owner && Object::Resolve(core.owner) == target);
}

// The snapshot also keeps its cores alive if a callback's own kill erases them from the list. The
// finished test is repeated per entry because an earlier callback may have ended a later one,
// which is then not counted.
template <class F>
int TweenSystem::KillWhere(F&& match, bool complete) {
  int count = 0;
  auto visit = [&](std::vector<std::shared_ptr<TweenCore>>& list) {
    // Copy: a completion callback may start tweens and grow the list.
    auto snapshot = list;
    for (auto& c : snapshot)
      if (!c->finished && match(*c)) {
        Finish(*c, complete);
        ++count;
      }
  };
  visit(m_tweens);
  visit(m_added);
  if (!m_walking) std::erase_if(m_tweens, [](const auto& c) { return c->finished; });
  return count;
}

int TweenSystem::Kill(const void* target, bool complete) {
  return KillWhere([&](const TweenCore& c) { return Matches(c, target); }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}

// Compares by target and property, not by owner, and skips the newer core because it may already
// be listed. The replaced tween stops at its present value without onComplete.
void TweenSystem::Replace(const TweenCore& newer) {
  if (newer.property.empty() || !newer.target) return;
  KillWhere([&](const TweenCore& c) { return &c != &newer && c.target == newer.target && c.property == newer.property; },
            false);
}

bool TweenSystem::IsTweening(const void* target) const {
  auto match = [&](const auto& c) { return Matches(*c, target); };
  return std::any_of(m_tweens.begin(), m_tweens.end(), match) || std::any_of(m_added.begin(), m_added.end(), match);
}

int TweenSystem::activeCount() const {
  auto live = [](const auto& c) { return !c->finished; };
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), live) +
                          std::count_if(m_added.begin(), m_added.end(), live));
}

}  // namespace engine
