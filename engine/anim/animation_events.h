#pragma once
// The operations animations may call. Each component type registers, once and from its own .cpp, the public
// operations its animations name, optionally taking one int, float or string argument:
//
//   DUEL_ANIMATION_EVENT(CharacterController, OnGunDrawAnimationFinished);
//   static const bool reg = engine::AnimationEvents::Register<Screen>("HideCompleted", &Screen::HideCompleted);
//
// A controller naming an operation nobody registered, or passing an argument it does not take, is refused at
// load. When an event fires, every component on the animator's object whose type registered that operation
// is called once, in component order.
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

enum class AnimationEventArgKind { None, Int, Float, String };
using AnimationEventArg = std::variant<std::monostate, int, float, std::string>;

const char* AnimationEventArgKindName(AnimationEventArgKind kind);  // "no", "an int", "a float", "a string"
AnimationEventArgKind KindOf(const AnimationEventArg& arg);

class AnimationEvents {
 public:
  template <class T, class B>
  static bool Register(std::string name, void (B::*op)()) {
    return Add<T>(std::move(name), AnimationEventArgKind::None,
                  [op](T& t, const AnimationEventArg&) { (t.*op)(); });
  }
  template <class T, class B>
  static bool Register(std::string name, void (B::*op)(int)) {
    return Add<T>(std::move(name), AnimationEventArgKind::Int,
                  [op](T& t, const AnimationEventArg& a) { (t.*op)(std::get<int>(a)); });
  }
  template <class T, class B>
  static bool Register(std::string name, void (B::*op)(float)) {
    return Add<T>(std::move(name), AnimationEventArgKind::Float,
                  [op](T& t, const AnimationEventArg& a) { (t.*op)(std::get<float>(a)); });
  }
  template <class T, class B>
  static bool Register(std::string name, void (B::*op)(const std::string&)) {
    return Add<T>(std::move(name), AnimationEventArgKind::String,
                  [op](T& t, const AnimationEventArg& a) { (t.*op)(std::get<std::string>(a)); });
  }

  static bool IsRegistered(std::string_view name);
  // The argument kinds the operation is registered with, in registration order (empty when unknown).
  static std::vector<AnimationEventArgKind> ArgumentKinds(std::string_view name);
  // Calls the operation on each component of `target` that registered it and takes `arg`'s kind. Components
  // added or removed by a call are seen from the next event on. Returns how many were called.
  static int Dispatch(GameObject& target, std::string_view name, const AnimationEventArg& arg);

 private:
  using Invoke = std::function<bool(Component&, const AnimationEventArg&)>;
  static bool AddEntry(std::string name, AnimationEventArgKind kind, std::type_index type, Invoke invoke);

  template <class T, class F>
  static bool Add(std::string name, AnimationEventArgKind kind, F call) {
    static_assert(std::is_base_of_v<Component, T>, "animation events call operations of components");
    return AddEntry(std::move(name), kind, std::type_index(typeid(T)), [call](Component& c, const AnimationEventArg& a) {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      call(*t, a);
      return true;
    });
  }
};

}  // namespace engine

#define DUEL_ANIMATION_EVENT_CAT2(a, b) a##b
#define DUEL_ANIMATION_EVENT_CAT(a, b) DUEL_ANIMATION_EVENT_CAT2(a, b)
// At file scope of the type's .cpp: registers Type::Operation under the operation's own name.
#define DUEL_ANIMATION_EVENT(Type, Operation)                                                   \
  [[maybe_unused]] static const bool DUEL_ANIMATION_EVENT_CAT(duel_anim_event_, __LINE__) = \
      ::engine::AnimationEvents::Register<Type>(#Operation, &Type::Operation)
