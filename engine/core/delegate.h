#pragma once
// A callable with an identity: (target object, operation). Two delegates built separately for the same object
// and member function compare equal, so removing a freshly bound callback removes the one added earlier.
// Delegates bound to engine objects do nothing once their target is destroyed.
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  template <class T>
  static Delegate Bind(T* target, R (T::*method)(Args...)) {
    Delegate d;
    d.m_target = target;
    d.SetOperation(method, typeid(T).hash_code());
    if constexpr (std::is_base_of_v<Object, T>) d.m_guard = static_cast<Object*>(target)->Id();
    d.m_fn = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
    return d;
  }

  static Delegate FromFunction(R (*fn)(Args...)) {
    Delegate d;
    d.SetOperation(fn, 0);
    d.m_fn = fn;
    return d;
  }

  // A lambda or other callable whose identity the caller names: same target and same key compare equal.
  template <class F>
  static Delegate Make(const void* target, const char* key, F&& fn) {
    Delegate d;
    d.m_target = target;
    d.SetOperation(key, 1);
    d.m_fn = std::forward<F>(fn);
    return d;
  }

  // Like Make, but also stops calling once the engine object is destroyed.
  template <class F>
  static Delegate MakeGuarded(const Object* target, const char* key, F&& fn) {
    Delegate d = Make(target, key, std::forward<F>(fn));
    d.m_guard = target->Id();
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(m_fn); }
  // False once a guarded target is gone.
  bool IsAlive() const { return !m_guard || Object::IsAlive(m_guard); }
  const void* Target() const { return m_target; }

  R operator()(Args... args) const {
    if (!IsAlive()) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    return m_fn(std::forward<Args>(args)...);
  }

  bool operator==(const Delegate& o) const {
    return m_target == o.m_target && m_typeHash == o.m_typeHash && m_op == o.m_op;
  }

 private:
  template <class P>
  void SetOperation(P op, size_t typeHash) {
    static_assert(sizeof(P) <= 24, "operation pointer too large");
    m_op.fill(0);
    std::memcpy(m_op.data(), &op, sizeof(P));
    m_typeHash = typeHash;
  }

  const void* m_target = nullptr;
  std::array<unsigned char, 24> m_op{};
  size_t m_typeHash = 0;
  ObjectId m_guard;
  std::function<R(Args...)> m_fn;
};

}  // namespace engine
