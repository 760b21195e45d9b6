#pragma once
// The table of named public operations that content may call on components. Animation events, UI callbacks
// (a button's onClick, a toggle's onValueChanged) and any other event bound in content (a collision, a pointer
// event) name operations from this one table. Each component type registers, once and from its own .cpp, the
// operations content may name, each taking nothing or one argument:
//
//   ENGINE_REGISTER_OPERATION(CharacterController, OnGunDrawAnimationFinished);   // at file scope
//   ENGINE_REGISTER_OPERATION(Screen, UserRequestSetMusic);     // void UserRequestSetMusic(bool) - a toggle's value
//   ENGINE_REGISTER_OPERATION(Target, OnHit);                   // void OnHit(const engine::Collision&)
//   static const bool reg = engine::Operations::Register<Screen>("HideCompleted", &Screen::HideCompleted);
//
// Arguments are either fixed values written in content (int, float, string, bool) or the runtime argument of
// the event that fires (bound with "argument": {"fromEvent": true}); a runtime argument of any other type is
// passed by reference for the duration of the call. When an operation is called on an object, every
// component whose type registered it for the argument's type is called once, in component order.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

// A value written in content: none, an int, a float, a string or a bool.
using FixedArgument = std::variant<std::monostate, int, float, std::string, bool>;

template <class T>
inline constexpr bool IS_FIXED_ARGUMENT_TYPE = std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                               std::is_same_v<T, std::string> || std::is_same_v<T, bool>;

// The argument of one call: a fixed value, or a reference to the firing event's value. Holds no ownership;
// a reference argument lives only as long as the event that made it.
class OperationArg {
 public:
  OperationArg() = default;
  OperationArg(FixedArgument value) : m_fixed(std::move(value)) {}  // NOLINT: implicit on purpose

  // The runtime argument of an event: fixed-kind values are copied, anything else is referenced.
  template <class E>
  static OperationArg FromEvent(E& value) {
    using D = std::remove_cvref_t<E>;
    if constexpr (IS_FIXED_ARGUMENT_TYPE<D>) {
      return OperationArg(FixedArgument(D(value)));
    } else {
      OperationArg a;
      a.m_eventType = std::type_index(typeid(D));
      a.m_event = const_cast<D*>(&value);  // handlers taking D& may change the event's data, as listeners can
      return a;
    }
  }

  std::type_index type() const;  // typeid(void) for none
  const FixedArgument& fixed() const { return m_fixed; }

  // The value as D; only valid when type() is typeid(D).
  template <class D>
  D& As() const {
    if constexpr (IS_FIXED_ARGUMENT_TYPE<D>) return const_cast<D&>(std::get<D>(m_fixed));
    else return *static_cast<D*>(m_event);
  }

 private:
  FixedArgument m_fixed;
  std::type_index m_eventType = std::type_index(typeid(void));
  void* m_event = nullptr;  // set for reference arguments only
};

// "no", "an int", "a float", "a string", "a bool", or the name given with NameArgumentType.
std::string ArgumentTypeName(std::type_index type);

class Operations {
 public:
  template <class T, class B>
  static bool Register(std::string name, void (B::*op)()) {
    return Add<T>(std::move(name), std::type_index(typeid(void)), [op](T& t, const OperationArg&) { (t.*op)(); });
  }
  template <class T, class B, class P>
  static bool Register(std::string name, void (B::*op)(P)) {
    using D = std::remove_cvref_t<P>;
    return Add<T>(std::move(name), std::type_index(typeid(D)),
                  [op](T& t, const OperationArg& a) { (t.*op)(a.As<D>()); });
  }

  // How messages name an argument type ("a collision"). Types without a name show their mangled name.
  static bool NameArgumentType(std::type_index type, std::string name);

  static bool IsRegistered(std::string_view name);
  // The argument types the operation is registered with, in registration order (empty when unknown).
  static std::vector<std::type_index> ArgumentTypes(std::string_view name);
  // Calls the operation on each component of `target` that registered it for `arg`'s type. Components
  // added or removed by a call are seen from the next call on. Returns how many were called.
  static int Dispatch(GameObject& target, std::string_view name, const OperationArg& arg);

 private:
  using Invoke = std::function<bool(Component&, const OperationArg&)>;
  static bool AddEntry(std::string name, std::type_index argType, std::type_index componentType, Invoke invoke);

  template <class T, class F>
  static bool Add(std::string name, std::type_index argType, F call) {
    static_assert(std::is_base_of_v<Component, T>, "operations are called on components");
    return AddEntry(std::move(name), argType, std::type_index(typeid(T)),
                    [call](Component& c, const OperationArg& a) {
                      auto* t = dynamic_cast<T*>(&c);
                      if (!t) return false;
                      call(*t, a);
                      return true;
                    });
  }
};

}  // namespace engine

#define ENGINE_OPERATION_CAT2(a, b) a##b
#define ENGINE_OPERATION_CAT(a, b) ENGINE_OPERATION_CAT2(a, b)
// At file scope of the type's .cpp: registers Type::Operation under the operation's own name.
#define ENGINE_REGISTER_OPERATION(Type, Operation)                                          \
  [[maybe_unused]] static const bool ENGINE_OPERATION_CAT(engine_operation_, __COUNTER__) = \
      ::engine::Operations::Register<Type>(#Operation, &Type::Operation)
