#pragma once
// The named-event bus: the duel game, its actors and its screens talk through it without holding references to
// each other. An event is a case-sensitive name on one of six channels chosen by the payload kind (none, bool,
// object, int, float, string); the same name on two channels is two unrelated events. Delivery is synchronous on
// the main thread.
//
// Game code raises and hears events through their typed declarations (event_type.h): the typed forms below check
// name and payload at compile time and end in the string forms, so the log lines are the same either way. The
// string forms stay for the bus's own tests; a check of the suite keeps game code off them.
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/ref.h"
#include "game/shell/event_channel.h"
#include "game/shell/event_type.h"
#include "game/shell/manager.h"
#include "game/shell/object_text.h"

namespace Corvane::Core {

template <class... A>
inline constexpr bool kIsChannelPayload = sizeof...(A) == 0;
template <class A>
inline constexpr bool kIsChannelPayload<A> =
    std::is_same_v<A, bool> || std::is_same_v<A, engine::Object*> || std::is_same_v<A, int> ||
    std::is_same_v<A, float> || std::is_same_v<A, const std::string&>;

class EventManager : public Manager<EventManager> {
 public:
  bool LogTriggersToConsole = true;   // a line per dispatch
  bool LogListenersToConsole = true;  // a line per registration and removal

  // Registration, one overload per channel. Listeners are identified by (target, operation), so a freshly
  // bound delegate for the same object and member function removes the one added earlier. Removal takes out
  // every entry of that listener.
  void StartListening(const std::string& eventName, VoidEvent::Listener listener);
  void StartListening(const std::string& eventName, BoolEvent::Listener listener);
  void StartListening(const std::string& eventName, ObjectEvent::Listener listener);
  void StartListening(const std::string& eventName, IntEvent::Listener listener);
  void StartListening(const std::string& eventName, FloatEvent::Listener listener);
  void StartListening(const std::string& eventName, StringEvent::Listener listener);
  void StopListening(const std::string& eventName, VoidEvent::Listener listener);
  void StopListening(const std::string& eventName, BoolEvent::Listener listener);
  void StopListening(const std::string& eventName, ObjectEvent::Listener listener);
  void StopListening(const std::string& eventName, IntEvent::Listener listener);
  void StopListening(const std::string& eventName, FloatEvent::Listener listener);
  void StopListening(const std::string& eventName, StringEvent::Listener listener);

  // The usual form: StartListening(name, this, &MyScreen::OnLevelCompleted). The operation's parameter picks the
  // channel (none, bool, engine::Object*, int, float, const std::string&); the log names the target.
  template <class T, class C, class... A>
  void StartListening(const std::string& eventName, T* target, void (C::*operation)(A...)) {
    static_assert(kIsChannelPayload<A...>,
                  "a listener takes nothing, bool, engine::Object*, int, float or const std::string&");
    Register(eventName, engine::Delegate<void(A...)>::Bind(static_cast<C*>(target), operation), ListenerText(target));
  }
  template <class T, class C, class... A>
  void StopListening(const std::string& eventName, T* target, void (C::*operation)(A...)) {
    static_assert(kIsChannelPayload<A...>,
                  "a listener takes nothing, bool, engine::Object*, int, float or const std::string&");
    Unregister(eventName, engine::Delegate<void(A...)>::Bind(static_cast<C*>(target), operation),
               ListenerText(target));
  }

  // Typed forms: the event's payload type picks the channel; a listener or a value of another type does not compile.
  template <class P, class T, class C, class... A>
  void StartListening(const EventType<P>& event, T* target, void (C::*operation)(A...)) {
    static_assert(std::is_same_v<void(A...), ListenerSignature<P>>,
                  "the listener does not take this event's payload");
    StartListening(std::string(event.Name), target, operation);
  }
  template <class P, class T, class C, class... A>
  void StopListening(const EventType<P>& event, T* target, void (C::*operation)(A...)) {
    static_assert(std::is_same_v<void(A...), ListenerSignature<P>>,
                  "the listener does not take this event's payload");
    StopListening(std::string(event.Name), target, operation);
  }
  template <class P>
  void StartListening(const EventType<P>& event, engine::Delegate<ListenerSignature<P>> listener) {
    StartListening(std::string(event.Name), std::move(listener));
  }
  template <class P>
  void StopListening(const EventType<P>& event, engine::Delegate<ListenerSignature<P>> listener) {
    StopListening(std::string(event.Name), std::move(listener));
  }
  void DispatchEvent(const EventType<void>& event) { DispatchEvent(std::string(event.Name)); }
  template <class P, class V>
  void DispatchEvent(const EventType<P>& event, V&& value) {
    static_assert(EventTypeDetail::kRaisable<P, V>, "the value is not this event's payload");
    const std::string name(event.Name);
    if constexpr (std::is_pointer_v<P>) {
      P object = value;
      DispatchEvent(name, static_cast<engine::Object*>(object));
    } else if constexpr (std::is_same_v<P, std::string>) {
      if constexpr (std::is_same_v<std::remove_cvref_t<V>, std::string>)
        DispatchEvent(name, static_cast<const std::string&>(value));
      else
        DispatchEvent(name, std::string(std::forward<V>(value)));
    } else {
      DispatchEvent(name, static_cast<P>(value));
    }
  }

  void DispatchEvent(const std::string& eventName);
  void DispatchEvent(const std::string& eventName, bool value);
  void DispatchEvent(const std::string& eventName, engine::Object* value);
  void DispatchEvent(const std::string& eventName, int value);
  void DispatchEvent(const std::string& eventName, float value);
  void DispatchEvent(const std::string& eventName, const std::string& value);
  // Without these a string literal would pick the bool channel and nullptr would be ambiguous.
  void DispatchEvent(const std::string& eventName, const char* value) { DispatchEvent(eventName, std::string(value)); }
  void DispatchEvent(const std::string& eventName, std::nullptr_t) {
    DispatchEvent(eventName, static_cast<engine::Object*>(nullptr));
  }
  template <class T>
  void DispatchEvent(const std::string& eventName, const engine::Ref<T>& value) {
    DispatchEvent(eventName, static_cast<engine::Object*>(value.Get()));
  }

 private:
  template <class Channel>
  using ChannelMap = std::unordered_map<std::string, Channel>;  // channels stay for the life of the bus

  template <class... A>
  void Register(const std::string& eventName, engine::Delegate<void(A...)> listener, const std::string& text);
  template <class... A>
  void Unregister(const std::string& eventName, const engine::Delegate<void(A...)>& listener,
                  const std::string& text);
  template <class... A>
  auto& MapFor();  // the map of the channel whose listeners take A...

  void LogEventDispatched(const std::string& name, const std::string& valueText) const;
  void LogListenerRegistered(const std::string& name, const std::string& listenerText) const;
  void LogListenerUnregistered(const std::string& name, const std::string& listenerText) const;

  ChannelMap<VoidEvent> eventDictionary;
  ChannelMap<ObjectEvent> eventDictionaryObject;
  ChannelMap<BoolEvent> eventDictionaryBool;
  ChannelMap<IntEvent> eventDictionaryInt;
  ChannelMap<FloatEvent> eventDictionaryFloat;
  ChannelMap<StringEvent> eventDictionaryString;
};

// Raising from parts that may run without a bus (a test world that never started the managers): nothing
// happens, and nothing breaks, when there is none.
inline void Raise(const EventType<void>& event) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(event);
}
template <class P, class V>
void Raise(const EventType<P>& event, V&& value) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(event, std::forward<V>(value));
}

// What a part listens to, written once: the part lists its events in one function that it calls with true where
// it starts listening and with false where it stops, so the two directions cannot drift apart. Entries take
// effect at once, in the order listed (the log shows them in that order both ways). Without a bus it does nothing.
class Subscriptions {
 public:
  explicit Subscriptions(bool on, EventManager* bus = EventManager::Instance()) : m_bus(bus), m_on(on) {}

  template <class P, class T, class C, class... A>
  Subscriptions& operator()(const EventType<P>& event, T* target, void (C::*operation)(A...)) {
    if (!m_bus) return *this;
    if (m_on) m_bus->StartListening(event, target, operation);
    else m_bus->StopListening(event, target, operation);
    return *this;
  }

 private:
  EventManager* m_bus;
  bool m_on;
};

// The text a dispatch line shows for a float value: shortest form that reads back the same, fixed below 1e9 and
// with an exponent from there ("1.5", "2", "0.0001", "1E-05", "1E+10", "3.4028235E+38").
std::string FloatText(float value);

}  // namespace Corvane::Core
