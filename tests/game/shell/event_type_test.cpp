/*
 * Checks that the typed events, with Subscriptions and Raise over them, behave exactly like the
 * bus's string forms. A fixture puts one EventManager in a world, and TypedProbe components turn
 * each delivery into a text entry in a shared list that the tests compare whole, so order counts
 * as well as content. The main test drives the same script through both forms and compares calls
 * and log lines. The others cover two events with one name, lists used for both starting and
 * stopping, hand-built delegates, and a world with no bus.
 */
#include "game/shell/event_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shell/event_manager.h"

namespace {

using Corvane::Core::EventManager;
using Corvane::Core::EventType;
using Corvane::Core::Subscriptions;
using engine::LogCapture;

// An object kind that only some events may carry.
class Carried : public engine::Object {};

// One event for each handler TypedProbe has. The template argument is the payload type, and an
// empty one means the event carries nothing.
inline constexpr EventType<> Started{"StartedEvent"};
inline constexpr EventType<bool> Switched{"SwitchedEvent"};
inline constexpr EventType<Carried*> Handed{"HandedEvent"};
inline constexpr EventType<int> Paid{"PaidEvent"};
inline constexpr EventType<float> Timed{"TimedEvent"};
inline constexpr EventType<std::string> Said{"SaidEvent"};

// Records every call as "tag:channel:value".
class TypedProbe : public engine::Component {
 public:
  std::string tag = "probe";
  // Not owned, and Record dereferences it unchecked, so it has to be set before an event can reach
  // the probe. The fixture's Probe does that.
  std::vector<std::string>* calls = nullptr;

  // The value is empty here, so the entry keeps its trailing colon, as in "a:none:".
  void OnNone() { Record("none", ""); }
  void OnBool(bool v) { Record("bool", v ? "true" : "false"); }
  // Takes the base class, so it can listen to an event declared for Carried*. The object is
  // recorded by its id index, and a null payload is a delivery of its own that reads "null".
  void OnObject(engine::Object* v) { Record("object", v ? std::to_string(v->Id().index) : "null"); }
  void OnInt(int v) { Record("int", std::to_string(v)); }
  // std::to_string prints six decimals, so 1.5f is recorded as "1.500000".
  void OnFloat(float v) { Record("float", std::to_string(v)); }
  void OnString(const std::string& v) { Record("string", v); }

 private:
  void Record(const char* channel, const std::string& value) { calls->push_back(tag + ":" + channel + ":" + value); }
};

}  // namespace

// The empty builder declares no content fields; tag and calls are assigned from code.
ENGINE_REGISTER_COMPONENT(TypedProbe, "TypedProbe", [](engine::TypeBuilder<TypedProbe>&) {});

namespace {

class EventTypeTest : public ::testing::Test {
 protected:
  // Raise, and Subscriptions made without a bus argument, have to find the bus by themselves, so
  // it is created here before a test body runs.
  EventTypeTest() {
    world.BeginBatch();
    bus = world.CreateGameObject("EventManager")->AddComponent<EventManager>();
    world.EndBatch();
  }

  // Gives every probe its own object, named after the tag. The tag then shows up both in the
  // recorded calls and in the log lines, as "Screen a" does for tag "a".
  TypedProbe* Probe(const std::string& tag) {
    auto* probe = world.CreateGameObject("Screen " + tag)->AddComponent<TypedProbe>();
    probe->tag = tag;
    probe->calls = &calls;
    return probe;
  }

  // The log lines and calls of one round: listen to all six events, raise each once, stop listening.
  struct Round {
    std::vector<std::string> lines;
    std::vector<std::string> calls;
  };
  // Plays one script through whichever form the two callbacks use. The probe is always tagged "a"
  // and is destroyed at the end, so two runs give lines that can be compared byte for byte. The
  // callbacks must undo in listen(p, false) what they did in listen(p, true), or the second raise
  // adds calls to the result.
  Round Run(const std::function<void(TypedProbe*, bool)>& listen, const std::function<void()>& raise) {
    calls.clear();
    TypedProbe* p = Probe("a");
    // Starts capturing only once the probe exists, so the first captured line is the first
    // StartListening.
    LogCapture log;
    listen(p, true);
    raise();
    listen(p, false);
    raise();  // nothing hears this second round
    // Copies both lists before the probe is destroyed, so nothing from its removal gets into the
    // round.
    Round round{log.Messages(), calls};
    world.DestroyImmediate(&p->gameObject());
    return round;
  }

  engine::World world;
  EventManager* bus = nullptr;
  std::vector<std::string> calls;
};

// The typed forms end in the string forms: same channels, same payloads, same lines byte for byte.
TEST_F(EventTypeTest, TypedListenAndRaiseDeliverThePayloadAndLogAsTheStringForms) {
  // Shared by both rounds, because its id index is part of the recorded text and has to be the
  // same in each.
  Carried object;
  Carried* carried = &object;
  const Round typed = Run(
      [&](TypedProbe* p, bool on) {
        Subscriptions each(on);
        each(Started, p, &TypedProbe::OnNone);
        each(Switched, p, &TypedProbe::OnBool);
        each(Handed, p, &TypedProbe::OnObject);
        each(Paid, p, &TypedProbe::OnInt);
        each(Timed, p, &TypedProbe::OnFloat);
        each(Said, p, &TypedProbe::OnString);
      },
      [&] {
        Corvane::Core::Raise(Started);
        Corvane::Core::Raise(Switched, false);
        Corvane::Core::Raise(Handed, carried);
        Corvane::Core::Raise(Paid, 40);
        Corvane::Core::Raise(Timed, 1.5f);
        Corvane::Core::Raise(Said, "Headshot!");
        // The last two raises cover the other accepted argument forms: a std::string where the
        // line above passes a literal, and a null object. They make eight raises on six events.
        bus->DispatchEvent(Said, std::string("Sharpshooter!"));
        bus->DispatchEvent(Handed, nullptr);
      });
  const Round plain = Run(
      [&](TypedProbe* p, bool on) {
        // The handler is a generic parameter because each member function pointer has a different
        // type. That type is all that tells the string form which payload the listener expects.
        auto each = [&](const char* name, auto op) {
          if (on) bus->StartListening(name, p, op);
          else bus->StopListening(name, p, op);
        };
        each("StartedEvent", &TypedProbe::OnNone);
        each("SwitchedEvent", &TypedProbe::OnBool);
        each("HandedEvent", &TypedProbe::OnObject);
        each("PaidEvent", &TypedProbe::OnInt);
        each("TimedEvent", &TypedProbe::OnFloat);
        each("SaidEvent", &TypedProbe::OnString);
      },
      [&] {
        bus->DispatchEvent("StartedEvent");
        bus->DispatchEvent("SwitchedEvent", false);
        // Passed as engine::Object*, the type OnObject takes; the typed form accepts the Carried*
        // itself.
        bus->DispatchEvent("HandedEvent", static_cast<engine::Object*>(carried));
        bus->DispatchEvent("PaidEvent", 40);
        bus->DispatchEvent("TimedEvent", 1.5f);
        bus->DispatchEvent("SaidEvent", "Headshot!");
        bus->DispatchEvent("SaidEvent", std::string("Sharpshooter!"));
        bus->DispatchEvent("HandedEvent", nullptr);
      });
  const std::string id = std::to_string(carried->Id().index);
  EXPECT_EQ(typed.calls, (std::vector<std::string>{"a:none:", "a:bool:false", "a:object:" + id, "a:int:40",
                                                     "a:float:1.500000", "a:string:Headshot!",
                                                     "a:string:Sharpshooter!", "a:object:null"}));
  EXPECT_EQ(typed.lines, plain.lines);
  EXPECT_EQ(typed.calls, plain.calls);
  // Starts and stops in the listed order, so both directions read the same in the log.
  ASSERT_GE(typed.lines.size(), 12u);
  EXPECT_EQ(typed.lines.front(), "EventManager.StartListening StartedEvent (TypedProbe on Screen a)");
  EXPECT_EQ(typed.lines[5], "EventManager.StartListening SaidEvent (TypedProbe on Screen a)");
  EXPECT_EQ(typed.lines[6], "EventManager.TriggerEvent StartedEvent ()");
  EXPECT_EQ(typed.lines[14], "EventManager.StopListening StartedEvent (TypedProbe on Screen a)");
  EXPECT_EQ(typed.lines[19], "EventManager.StopListening SaidEvent (TypedProbe on Screen a)");
}

// Two typed events may share a name on different channels, as the string forms always could; each hears its own.
TEST_F(EventTypeTest, EventsOfOneNameOnTwoChannelsStayApart) {
  constexpr EventType<> announced{"AnnouncedEvent"};
  constexpr EventType<std::string> announcedText{"AnnouncedEvent"};
  TypedProbe* p = Probe("a");
  // Each call returns something that can be called again, so a temporary list can chain its
  // entries in one statement.
  Subscriptions(true)(announced, p, &TypedProbe::OnNone)(announcedText, p, &TypedProbe::OnString);
  bus->DispatchEvent(announcedText, "text");
  bus->DispatchEvent(announced);
  // Follows the order of the raises, text first, and not the order in which the listeners were
  // added.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:string:text", "a:none:"}));
}

TEST_F(EventTypeTest, ListsWrittenOnceStopWhatTheyStartedAndNothingElse) {
  TypedProbe* screen = Probe("screen");
  TypedProbe* other = Probe("other");
  auto listen = [&](bool on) {
    Subscriptions each(on);
    each(Paid, screen, &TypedProbe::OnInt);
    each(Started, screen, &TypedProbe::OnNone);
  };
  // Registered ahead of the screen's list, so "other" comes first when both hear Paid.
  Subscriptions(true)(Paid, other, &TypedProbe::OnInt);
  listen(true);
  bus->DispatchEvent(Paid, 1);
  listen(false);
  bus->DispatchEvent(Paid, 2);
  // Started had only the list's own listener, so after the stop this raise must add no entry.
  bus->DispatchEvent(Started);
  EXPECT_EQ(calls, (std::vector<std::string>{"other:int:1", "screen:int:1", "other:int:2"}));
}

TEST_F(EventTypeTest, HandBuiltDelegatesListenThroughTheTypedFormToo) {
  std::vector<int> paid;
  int owner = 0;
  bus->StartListening(Paid, engine::Delegate<void(int)>::Make(&owner, "paid", [&](int v) { paid.push_back(v); }));
  bus->DispatchEvent(Paid, 3);
  // The body differs from the one that was started, yet it stops it: a delegate is matched by its
  // owner and name, not by its callable. With another name, the 4 raised below would still arrive.
  bus->StopListening(Paid, engine::Delegate<void(int)>::Make(&owner, "paid", [](int) {}));
  bus->DispatchEvent(Paid, 4);
  EXPECT_EQ(paid, std::vector<int>{3});
}

// Without a bus (a world that never started the managers), raising and listening do nothing and do not fail.
TEST(EventTypeWithoutBus, RaisingAndListeningDoNothing) {
  // The test means nothing if a bus is still registered, as the raises below would then reach it,
  // so it stops here in that case.
  ASSERT_EQ(EventManager::Instance(), nullptr);
  engine::World world;
  LogCapture log;
  auto* probe = world.CreateGameObject("Screen")->AddComponent<TypedProbe>();
  std::vector<std::string> calls;
  probe->calls = &calls;
  Subscriptions(true)(Started, probe, &TypedProbe::OnNone);
  Corvane::Core::Raise(Started);
  Corvane::Core::Raise(Said, "unheard");
  Subscriptions(false)(Started, probe, &TypedProbe::OnNone);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
