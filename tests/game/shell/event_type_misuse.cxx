// Compiled by tests/event_type_misuse.cmake once per MISUSE case: case 0 is the right use and must compile, every
// other case is one mistake the typed bus exists to refuse, and must fail with the message named beside it.
#include <string>

#include "game/shell/event_manager.h"

namespace {

using Corvane::Core::EventType;

class Shot : public engine::Object {};
class Actor : public engine::Object {};

namespace Events {
inline constexpr EventType<> Started{"StartedEvent"};
inline constexpr EventType<bool> Switched{"SwitchedEvent"};
inline constexpr EventType<int> Paid{"PaidEvent"};
inline constexpr EventType<std::string> Said{"SaidEvent"};
inline constexpr EventType<Shot*> Fired{"FiredEvent"};
}  // namespace Events

struct Screen {
  void OnStarted() {}
  void OnSwitched(bool) {}
  void OnPaid(int) {}
  void OnSaid(const std::string&) {}
  void OnFired(engine::Object*) {}
};

[[maybe_unused]] void Use(Corvane::Core::EventManager& bus, Screen& screen, Shot& shot, Actor& actor) {
  (void)actor;
#if MISUSE == 0
  Corvane::Core::Subscriptions each(true, &bus);
  each(Events::Started, &screen, &Screen::OnStarted);
  each(Events::Switched, &screen, &Screen::OnSwitched);
  each(Events::Paid, &screen, &Screen::OnPaid);
  each(Events::Said, &screen, &Screen::OnSaid);
  each(Events::Fired, &screen, &Screen::OnFired);
  bus.DispatchEvent(Events::Started);
  bus.DispatchEvent(Events::Switched, true);
  bus.DispatchEvent(Events::Paid, 3);
  bus.DispatchEvent(Events::Said, "text");
  bus.DispatchEvent(Events::Said, std::string("text"));
  bus.DispatchEvent(Events::Fired, &shot);
  bus.DispatchEvent(Events::Fired, nullptr);
  Corvane::Core::Raise(Events::Paid, 3);
#elif MISUSE == 1  // a listener that takes another payload
  bus.StartListening(Events::Switched, &screen, &Screen::OnPaid);
#elif MISUSE == 2  // the same through a listener list
  Corvane::Core::Subscriptions(true, &bus)(Events::Said, &screen, &Screen::OnStarted);
#elif MISUSE == 3  // a float raised on an int event
  bus.DispatchEvent(Events::Paid, 2.5f);
#elif MISUSE == 4  // an int raised on a bool event
  Corvane::Core::Raise(Events::Switched, 1);
#elif MISUSE == 5  // another object kind on an object event
  bus.DispatchEvent(Events::Fired, &actor);
#elif MISUSE == 6  // a value on an event that carries none
  bus.DispatchEvent(Events::Started, 1);
#elif MISUSE == 7  // a payload event raised without its payload
  Corvane::Core::Raise(Events::Paid);
#elif MISUSE == 8  // a misspelt event
  bus.DispatchEvent(Events::Startd);
#endif
  (void)bus, (void)screen, (void)shot;
}

}  // namespace
