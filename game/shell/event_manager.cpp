/*
 * Carries named events from whoever dispatches them to the listeners registered under that name,
 * with a separate map of channels for each payload kind. StartListening passes through Register,
 * which makes the channel on first use, and StopListening through Unregister; DispatchEvent looks
 * the name up and invokes the channel it finds. An int listener on "Hit" is therefore not reached
 * by a dispatch of "Hit" with a float. Two flags switch on log lines for dispatches and for
 * listener changes.
 */
#include "game/shell/event_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/float_chars.h"
#include "engine/core/log.h"

namespace Corvane::Core {

namespace {

// Capitalised by hand, since fmt would print true and false.
const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string ScientificText(float value) {
  // Ample room: a float's shortest round-trip text in exponent form takes about 15 characters at
  // most, such as -1.17549435e-38. The length comes from result.ptr, with no reliance on a
  // terminator.
  char buffer[32];
  const auto result = engine::FloatToCharsScientific(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FloatText(float value) {
  // Shortest round-trip digits. From ten digits before the point on, the exponent form is used, as the common
  // float text does ("1E+10"); fmt alone would print "10000000000" and switch only at 1e16.
  const bool large = std::isfinite(value) && std::abs(value) >= 1e9f;
  // Non-finite values take the fmt branch, which spells them inf and nan for the tests below. For
  // example, -2.5e12 is large by its absolute value and ends as "-2.5E+12", 0.5 stays "0.5", and
  // 0.00001 comes from fmt as "1e-05" and ends as "1E-05".
  std::string text = large ? ScientificText(value) : fmt::format("{}", value);
  // The exponent reads as in the rest of the game's number texts: "1E+20", not "1e+20".
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  if (text == "inf") return "Infinity";
  if (text == "-inf") return "-Infinity";
  // The sign of a NaN is dropped.
  if (text == "nan" || text == "-nan") return "NaN";
  return text;
}

// Chooses the map at compile time. The branches return different types, so if constexpr must
// discard all but one for the deduced return type to hold.
template <class... A>
auto& EventManager::MapFor() {
  if constexpr (sizeof...(A) == 0) {
    return eventDictionary;
  } else {
    using Payload = std::tuple_element_t<0, std::tuple<A...>>;
    // The first payload type decides. Anything not matched by the four tests goes to the string
    // map, so a new payload kind needs its own branch.
    if constexpr (std::is_same_v<Payload, bool>) return eventDictionaryBool;
    else if constexpr (std::is_same_v<Payload, engine::Object*>) return eventDictionaryObject;
    else if constexpr (std::is_same_v<Payload, int>) return eventDictionaryInt;
    else if constexpr (std::is_same_v<Payload, float>) return eventDictionaryFloat;
    else return eventDictionaryString;
  }
}

// Adding the same listener twice stores two entries, so it is called twice per dispatch; one
// Unregister then removes both. The text serves only the log line.
template <class... A>
void EventManager::Register(const std::string& eventName, engine::Delegate<void(A...)> listener,
                            const std::string& text) {
  if (LogListenersToConsole) LogListenerRegistered(eventName, text);
  // operator[] creates the empty channel on first use; it then stays for the life of the bus.
  MapFor<A...>()[eventName].AddListener(std::move(listener));
}

template <class... A>
void EventManager::Unregister(const std::string& eventName, const engine::Delegate<void(A...)>& listener,
                              const std::string& text) {
  if (LogListenersToConsole) LogListenerUnregistered(eventName, text);
  auto& map = MapFor<A...>();
  // Uses find, not operator[], so stopping an unknown event creates no channel. An emptied channel
  // is kept.
  if (auto it = map.find(eventName); it != map.end()) it->second.RemoveListener(listener);
}

// The template bodies live here, so each payload kind needs its explicit instantiation for callers
// in other translation units to link. A new kind needs one for Register and one for Unregister.
template void EventManager::Register<>(const std::string&, engine::Delegate<void()>, const std::string&);
template void EventManager::Register<bool>(const std::string&, engine::Delegate<void(bool)>, const std::string&);
template void EventManager::Register<engine::Object*>(const std::string&, engine::Delegate<void(engine::Object*)>,
                                                      const std::string&);
template void EventManager::Register<int>(const std::string&, engine::Delegate<void(int)>, const std::string&);
template void EventManager::Register<float>(const std::string&, engine::Delegate<void(float)>, const std::string&);
template void EventManager::Register<const std::string&>(const std::string&,
                                                         engine::Delegate<void(const std::string&)>,
                                                         const std::string&);
template void EventManager::Unregister<>(const std::string&, const engine::Delegate<void()>&, const std::string&);
template void EventManager::Unregister<bool>(const std::string&, const engine::Delegate<void(bool)>&,
                                             const std::string&);
template void EventManager::Unregister<engine::Object*>(const std::string&,
                                                        const engine::Delegate<void(engine::Object*)>&,
                                                        const std::string&);
template void EventManager::Unregister<int>(const std::string&, const engine::Delegate<void(int)>&,
                                            const std::string&);
template void EventManager::Unregister<float>(const std::string&, const engine::Delegate<void(float)>&,
                                              const std::string&);
template void EventManager::Unregister<const std::string&>(const std::string&,
                                                           const engine::Delegate<void(const std::string&)>&,
                                                           const std::string&);

// A delegate built by hand shows only that it is one; the member-function form names its target.
#define CORVANE_EVENT_LISTEN_OVERLOADS(Channel)                                                        \
  void EventManager::StartListening(const std::string& eventName, Channel::Listener listener) {        \
    Register(eventName, std::move(listener), "delegate");                                              \
  }                                                                                                    \
  void EventManager::StopListening(const std::string& eventName, Channel::Listener listener) {         \
    Unregister(eventName, listener, "delegate");                                                       \
  }
// One pair per channel class. The payload types are deduced from the listener's delegate type,
// which leads MapFor to the matching map.
CORVANE_EVENT_LISTEN_OVERLOADS(VoidEvent)
CORVANE_EVENT_LISTEN_OVERLOADS(BoolEvent)
CORVANE_EVENT_LISTEN_OVERLOADS(ObjectEvent)
CORVANE_EVENT_LISTEN_OVERLOADS(IntEvent)
CORVANE_EVENT_LISTEN_OVERLOADS(FloatEvent)
CORVANE_EVENT_LISTEN_OVERLOADS(StringEvent)
#undef CORVANE_EVENT_LISTEN_OVERLOADS

void EventManager::DispatchEvent(const std::string& eventName) {
  // Logged before the listeners run, so events they dispatch in turn appear after this line, and
  // logged even when nobody listens. The empty text prints as a bare pair of brackets.
  if (LogTriggersToConsole) LogEventDispatched(eventName, {});
  // An event nobody ever registered for has no channel and is dropped.
  if (auto it = eventDictionary.find(eventName); it != eventDictionary.end()) it->second.Invoke();
}

void EventManager::DispatchEvent(const std::string& eventName, bool value) {
  if (LogTriggersToConsole) LogEventDispatched(eventName, BoolText(value));
  if (auto it = eventDictionaryBool.find(eventName); it != eventDictionaryBool.end()) it->second.Invoke(value);
}

void EventManager::DispatchEvent(const std::string& eventName, engine::Object* value) {
  if (LogTriggersToConsole) LogEventDispatched(eventName, ObjectText(value));
  // The pointer reaches the listeners as given, null included.
  if (auto it = eventDictionaryObject.find(eventName); it != eventDictionaryObject.end()) it->second.Invoke(value);
}

void EventManager::DispatchEvent(const std::string& eventName, int value) {
  if (LogTriggersToConsole) LogEventDispatched(eventName, std::to_string(value));
  if (auto it = eventDictionaryInt.find(eventName); it != eventDictionaryInt.end()) it->second.Invoke(value);
}

void EventManager::DispatchEvent(const std::string& eventName, float value) {
  // FloatText shapes only the log line; listeners get the float itself.
  if (LogTriggersToConsole) LogEventDispatched(eventName, FloatText(value));
  if (auto it = eventDictionaryFloat.find(eventName); it != eventDictionaryFloat.end()) it->second.Invoke(value);
}

void EventManager::DispatchEvent(const std::string& eventName, const std::string& value) {
  if (LogTriggersToConsole) LogEventDispatched(eventName, value);
  // Listeners receive a reference to the caller's string, so one that keeps the text must copy it.
  if (auto it = eventDictionaryString.find(eventName); it != eventDictionaryString.end()) it->second.Invoke(value);
}

void EventManager::LogEventDispatched(const std::string& name, const std::string& valueText) const {
  engine::Log::Message(fmt::format("EventManager.TriggerEvent {0} ({1})", name, valueText));
}

void EventManager::LogListenerRegistered(const std::string& name, const std::string& listenerText) const {
  engine::Log::Message(fmt::format("EventManager.StartListening {0} ({1})", name, listenerText));
}

void EventManager::LogListenerUnregistered(const std::string& name, const std::string& listenerText) const {
  engine::Log::Message(fmt::format("EventManager.StopListening {0} ({1})", name, listenerText));
}

}  // namespace Corvane::Core

ENGINE_REGISTER_COMPONENT(Corvane::Core::EventManager, "EventManager",
                          [](engine::TypeBuilder<Corvane::Core::EventManager>& t) {
                            using E = Corvane::Core::EventManager;
                            // Both flags are content fields, so logging can be turned on in the
                            // manager's template.
                            t.Field("LogTriggersToConsole", &E::LogTriggersToConsole)
                                .Field("LogListenersToConsole", &E::LogListenersToConsole);
                          });
