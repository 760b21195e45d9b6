#pragma once
// A bus event with its payload type: the name a sender raises and a listener hears, checked by the compiler on
// both sides. Each event is declared once, as an `inline constexpr` object in a header of the subsystem that
// raises it (or, for what a higher part tells a lower one, of the part that hears it), so a misspelt name does not
// compile and a listener taking the wrong payload does not compile either. The name is the very string the bus
// logs and keys its channels by: two typed events of one name are apart only on different channels.
//
// Payloads: void (none), bool, int, float, std::string (heard as const std::string&), or a pointer to an engine
// object kind (heard as engine::Object* on the object channel; only that kind, or null, may be raised).
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace Corvane::Core {

template <class Payload = void>
struct EventType {
  static_assert(std::is_void_v<Payload> || std::is_same_v<Payload, bool> || std::is_same_v<Payload, int> ||
                    std::is_same_v<Payload, float> || std::is_same_v<Payload, std::string> ||
                    (std::is_pointer_v<Payload> && !std::is_const_v<std::remove_pointer_t<Payload>>),
                "an event carries nothing, bool, int, float, std::string or a pointer to an engine object");
  // The object kind may be only declared here; that it is an engine object is checked where one is raised.
  const char* Name;
};

namespace EventTypeDetail {

// The parameter list a listener of an event with this payload takes: the bus's channel for it.
template <class Payload>
struct Heard {
  using Args = void(Payload);
};
template <>
struct Heard<void> {
  using Args = void();
};
template <>
struct Heard<std::string> {
  using Args = void(const std::string&);
};
template <class T>
struct Heard<T*> {
  using Args = void(engine::Object*);
};

// What a sender may hand over: exactly the payload type for bool, int and float (so a float never reaches an
// int event by conversion), anything that makes a std::string for text, a pointer to the kind (or null) for objects.
template <class Payload, class Value>
inline constexpr bool kRaisable = std::is_same_v<std::remove_cvref_t<Value>, Payload>;
template <class Value>
inline constexpr bool kRaisable<std::string, Value> = std::is_convertible_v<Value, std::string>;
template <class T, class Value>
inline constexpr bool kRaisable<T*, Value> = std::is_convertible_v<Value, T*>;

}  // namespace EventTypeDetail

// The listener signature of an event type: `ListenerSignature<int>` is void(int).
template <class Payload>
using ListenerSignature = typename EventTypeDetail::Heard<Payload>::Args;

}  // namespace Corvane::Core
