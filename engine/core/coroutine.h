#pragma once
// Timed routines on C++20 coroutines. A routine is a member returning Coroutine:
//
//   Coroutine Countdown() { co_await WaitForSeconds(1); Tick(); co_await NextFrame(); }
//   StartCoroutine(Countdown());
//
// A routine runs at once up to its first wait. Waits are resumed by the world's frame loop: game-time and
// next-frame waits after Update, end-of-frame waits after OnGUI. `co_await Other()` runs a sub-routine and
// resumes when it finishes. Routines belong to a component and stop when it is disabled or destroyed, or when
// its object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Component;
struct RoutineState;

class Coroutine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;                 // shared by a routine and its sub-routines
    std::coroutine_handle<> parent;                // the routine that awaits this one, if any
    std::exception_ptr error;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : m_handle(h) {}
  Coroutine(Coroutine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  Coroutine(const Coroutine&) = delete;
  ~Coroutine();

  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(m_handle); }

  // Awaiting a Coroutine runs it as a sub-routine.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume();

 private:
  Handle m_handle;
};

// Names a started routine; stopping a finished or unknown one does nothing.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const CoroutineHandle&) const = default;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

// Awaitables. Each records what the routine waits for; the scheduler resumes it.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
 protected:
  static void Record(Coroutine::Handle h, WaitKind kind, double until, std::function<bool()> predicate);
};

struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Coroutine::Handle h) const;
};

struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Coroutine::Handle h) const;
};

struct NextFrame : WaitBase {
  void await_suspend(Coroutine::Handle h) const;
};

struct WaitForEndOfFrame : WaitBase {
  void await_suspend(Coroutine::Handle h) const;
};

// Resumes at the first frame (after Update) where the predicate is true.
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Coroutine::Handle h) const;
};

}  // namespace engine
