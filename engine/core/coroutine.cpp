/*
 * Links nested coroutines into a chain that shares one RoutineState. Awaiting a sub-routine points
 * state->current at the child, and the child's end points it back at the parent. A wait records
 * its kind and deadline in that state and leaves the resuming to the scheduler.
 */
#include "engine/core/coroutine.h"

#include "engine/core/routine_state.h"
#include "engine/core/time.h"

namespace engine {

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.state) p.state->current = p.parent;
    // Returning the parent's handle resumes it directly, without nesting another resume call on
    // the stack.
    return p.parent;
  }
  if (p.state) p.state->done = true;
  // The outermost routine has no parent, so control goes back to whoever resumed it.
  return std::noop_coroutine();
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    o.m_handle = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle parent) {
  promise_type& child = m_handle.promise();
  child.state = parent.promise().state;
  child.parent = parent;
  if (child.state) child.state->current = m_handle;
  return m_handle;
}

void Coroutine::await_resume() {
  // An exception stored by unhandled_exception surfaces here, at the parent's co_await.
  if (m_handle && m_handle.promise().error) std::rethrow_exception(m_handle.promise().error);
}

void WaitBase::Record(Coroutine::Handle h, WaitKind kind, double until, std::function<bool()> predicate) {
  RoutineState* st = h.promise().state;
  if (!st) return;
  st->current = h;
  st->wait = kind;
  st->until = until;
  st->predicate = std::move(predicate);
  st->suspendFrame = Time::FrameCount();
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  // The deadline is absolute: waiting 1.5 seconds from game time 10 stores 11.5.
  Record(h, WaitKind::GameTime, Time::GameTimeD() + seconds, {});
}
void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  Record(h, WaitKind::RealTime, Time::RealTimeSinceStartup() + seconds, {});
}
void NextFrame::await_suspend(Coroutine::Handle h) const { Record(h, WaitKind::NextFrame, 0, {}); }
void WaitForEndOfFrame::await_suspend(Coroutine::Handle h) const { Record(h, WaitKind::EndOfFrame, 0, {}); }
void WaitUntil::await_suspend(Coroutine::Handle h) const { Record(h, WaitKind::Until, 0, predicate); }

}  // namespace engine
