/*
 * Checks an event bus that delivers named events to listeners, with a separate channel for no
 * payload and for bool, object, int, float and string payloads. The fixture puts one bus in a
 * world, and probe components on objects of their own append each call to a shared list, so a test
 * can compare order and payload at once. A log capture does the same for the lines the bus writes.
 * The later cases cover changes made while a dispatch is running: listeners are called as they
 * stood when it began, and additions or removals count from the next one.
 */
#include "game/shell/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using Corvane::Core::EventManager;
using engine::LogCapture;

// Records every call it receives as "tag:channel:value".
class ListenerProbe : public engine::Component {
 public:
  std::string tag = "probe";
  // Must be set before the probe receives a call, because Record() uses it without a check. The
  // fixture's Probe() does this; a probe added by hand can serve as a payload but not as a
  // listener.
  std::vector<std::string>* calls = nullptr;

  void OnNone() { Record("none", ""); }
  void OnBool(bool v) { Record("bool", v ? "true" : "false"); }
  // Writes "null" for an empty payload, so a call that carried no object can be told from a call
  // that never came.
  void OnObject(engine::Object* v) { Record("object", v ? std::to_string(v->Id().index) : "null"); }
  void OnInt(int v) { Record("int", std::to_string(v)); }
  // std::to_string prints six decimals, so 0.5 is recorded as "0.500000". The bus uses a different
  // text form in its log lines.
  void OnFloat(float v) { Record("float", std::to_string(v)); }
  void OnString(const std::string& v) { Record("string", v); }
  // Records before throwing, so the list proves that the listener was reached.
  void Throw() {
    Record("none", "throw");
    throw std::runtime_error("listener failed");
  }

 private:
  void Record(const char* channel, const std::string& value) { calls->push_back(tag + ":" + channel + ":" + value); }
};

}  // namespace

// Its lines name it as content would.
ENGINE_REGISTER_COMPONENT(ListenerProbe, "ListenerProbe", [](engine::TypeBuilder<ListenerProbe>&) {});

namespace {

// The world holds the bus and the probes, so the raw pointers handed out here are good only while
// the world and the object concerned exist. Cases that destroy an object do not use its pointer as
// a live object afterwards.
class EventManagerTest : public ::testing::Test {
 protected:
  EventManagerTest() {
    world.BeginBatch();
    bus = world.CreateGameObject("EventManager")->AddComponent<EventManager>();
    world.EndBatch();
  }

  // Each probe gets its own object, so destroying one leaves the others alone. The object's name
  // shows up in the bus's lines: tag "a" gives "ListenerProbe on Screen a".
  ListenerProbe* Probe(const std::string& tag) {
    auto* probe = world.CreateGameObject("Screen " + tag)->AddComponent<ListenerProbe>();
    probe->tag = tag;
    probe->calls = &calls;
    return probe;
  }

  engine::World world;
  EventManager* bus = nullptr;
  std::vector<std::string> calls;
};

// Both log flags start switched on. The cases that compare log lines without setting the flags
// depend on this.
TEST_F(EventManagerTest, TheFirstCopyBecomesTheInstanceAndSurvivesSceneLoads) {
  EXPECT_EQ(EventManager::Instance(), bus);
  EXPECT_TRUE(world.IsKeptAcrossLoads(bus->gameObject()));
  EXPECT_TRUE(bus->LogTriggersToConsole);
  EXPECT_TRUE(bus->LogListenersToConsole);
}

TEST_F(EventManagerTest, ASecondCopyDestroysItsObjectAndLeavesTheInstance) {
  auto* second = world.CreateGameObject("EventManager (2)");
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
  // and could not be tested. The check comes after one world step, which gives the removal time to
  // take place.
  engine::Ref<engine::GameObject> secondRef(second);
  second->AddComponent<EventManager>();
  world.Step(1 / 60.f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(EventManager::Instance(), bus);
}

TEST_F(EventManagerTest, DispatchWithoutListenersWritesOneLineAndNothingElse) {
  LogCapture log;
  bus->DispatchEvent("StartLevelEvent");
  // An event without payload still prints its brackets, empty, so the line has the same shape in
  // every channel.
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"EventManager.TriggerEvent StartLevelEvent ()"});
  EXPECT_TRUE(calls.empty());
}

// One name is registered in six channels with six handlers. Seven dispatches give exactly seven
// records, so each one reaches the handler of its own payload type and no other.
TEST_F(EventManagerTest, EachChannelDeliversItsPayload) {
  auto* p = Probe("a");
  auto* payload = world.CreateGameObject("Payload");
  bus->StartListening("E", p, &ListenerProbe::OnNone);
  bus->StartListening("E", p, &ListenerProbe::OnBool);
  bus->StartListening("E", p, &ListenerProbe::OnObject);
  bus->StartListening("E", p, &ListenerProbe::OnInt);
  bus->StartListening("E", p, &ListenerProbe::OnFloat);
  bus->StartListening("E", p, &ListenerProbe::OnString);
  bus->DispatchEvent("E");
  bus->DispatchEvent("E", true);
  bus->DispatchEvent("E", static_cast<engine::Object*>(payload));
  bus->DispatchEvent("E", 12);
  bus->DispatchEvent("E", 0.5f);
  // A string literal needs care in the overload set: the language prefers converting a pointer to
  // bool over building a std::string, so without a fitting overload this call would arrive as
  // "bool:true".
  bus->DispatchEvent("E", "text");
  bus->DispatchEvent("E", std::string("more"));
  const std::string payloadId = std::to_string(payload->Id().index);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:none:", "a:bool:true", "a:object:" + payloadId, "a:int:12",
                                               "a:float:0.500000", "a:string:text", "a:string:more"}));
}

// The channel follows from the argument's type and nothing is converted between channels: neither
// 1.0f nor true reaches the int listener, though C++ could turn both into 1.
TEST_F(EventManagerTest, AListenerOnAnotherChannelOfTheSameNameIsNotCalled) {
  auto* p = Probe("a");
  bus->StartListening("MoneyEarnedEvent", p, &ListenerProbe::OnInt);
  bus->DispatchEvent("MoneyEarnedEvent");
  bus->DispatchEvent("MoneyEarnedEvent", 1.0f);
  bus->DispatchEvent("MoneyEarnedEvent", true);
  EXPECT_TRUE(calls.empty());
  bus->DispatchEvent("MoneyEarnedEvent", 5);
  EXPECT_EQ(calls, std::vector<std::string>{"a:int:5"});
}

TEST_F(EventManagerTest, NamesAreCaseSensitive) {
  auto* p = Probe("a");
  bus->StartListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  bus->DispatchEvent("startlevelevent");
  EXPECT_TRUE(calls.empty());
}

// A false payload must be delivered like a true one and not be taken for "nothing to send". Two
// listeners still give one log line per dispatch, and the first dispatch reaches both a and b
// before the second begins.
TEST_F(EventManagerTest, BooleanDispatchLogsFalseAndPassesFalseToEveryListener) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("EnableUiGameControlsEvent", a, &ListenerProbe::OnBool);
  bus->StartListening("EnableUiGameControlsEvent", b, &ListenerProbe::OnBool);
  LogCapture log;
  bus->DispatchEvent("EnableUiGameControlsEvent", false);
  bus->DispatchEvent("EnableUiGameControlsEvent", true);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"EventManager.TriggerEvent EnableUiGameControlsEvent (False)",
                                                        "EventManager.TriggerEvent EnableUiGameControlsEvent (True)"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:bool:false", "b:bool:false", "a:bool:true", "b:bool:true"}));
}

TEST_F(EventManagerTest, DispatchLinesShowTheValueInItsTextForm) {
  auto* payloadOwner = world.CreateGameObject("Bandit");
  // This component is only a payload whose text form is wanted. It is never registered, so its
  // unset call list does no harm.
  auto* component = payloadOwner->AddComponent<ListenerProbe>();
  struct Case {
    // Wrapping each dispatch in a function lets calls to different overloads share one table.
    std::function<void()> dispatch;
    std::string line;
  };
  // The float rows pin the number format. Trailing zeros are dropped, so 2.0 prints as 2. Large
  // values stay plain at 123456790 but turn to exponent form at 1E+09; small ones stay plain at
  // 0.0001 and turn at 1E-05, with at least two exponent digits. Objects print as name and type.
  // An empty string, a null pointer and an empty reference all leave the brackets empty.
  const std::vector<Case> cases = {
      {[&] { bus->DispatchEvent("MoneyEarnedEvent", 15); }, "EventManager.TriggerEvent MoneyEarnedEvent (15)"},
      {[&] { bus->DispatchEvent("MoneySpentEvent", -3); }, "EventManager.TriggerEvent MoneySpentEvent (-3)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 12.25f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (12.25)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 2.0f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (2)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", std::numeric_limits<float>::max()); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (3.4028235E+38)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 123456790.0f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (123456790)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 1e9f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (1E+09)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", -2.5e12f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (-2.5E+12)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 0.0001f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (0.0001)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", 0.00001f); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (1E-05)"},
      {[&] { bus->DispatchEvent("CurrentShotEndTimeEvent", std::numeric_limits<float>::infinity()); },
       "EventManager.TriggerEvent CurrentShotEndTimeEvent (Infinity)"},
      {[&] { bus->DispatchEvent("ShowAnnouncementEvent", "Sharpshooter!"); },
       "EventManager.TriggerEvent ShowAnnouncementEvent (Sharpshooter!)"},
      {[&] { bus->DispatchEvent("ShowAnnouncementEvent", ""); }, "EventManager.TriggerEvent ShowAnnouncementEvent ()"},
      {[&] { bus->DispatchEvent("ActorIsKilledEvent", static_cast<engine::Object*>(component)); },
       "EventManager.TriggerEvent ActorIsKilledEvent (Bandit (ListenerProbe))"},
      {[&] { bus->DispatchEvent("ActorIsKilledEvent", static_cast<engine::Object*>(payloadOwner)); },
       "EventManager.TriggerEvent ActorIsKilledEvent (Bandit (GameObject))"},
      {[&] { bus->DispatchEvent("ActorIsKilledEvent", nullptr); }, "EventManager.TriggerEvent ActorIsKilledEvent ()"},
      {[&] { bus->DispatchEvent("ActorIsKilledEvent", engine::Ref<ListenerProbe>()); },
       "EventManager.TriggerEvent ActorIsKilledEvent ()"},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps earlier lines out, so the comparison also proves that the
    // dispatch wrote exactly one line.
    LogCapture log;
    c.dispatch();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{c.line});
  }
}

TEST_F(EventManagerTest, BusLinesArePlainLines) {
  auto* p = Probe("a");
  LogCapture log;
  bus->StartListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  bus->DispatchEvent("StartLevelEvent");
  bus->StopListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  // The count is asserted first because the loop below would pass without checking anything if no
  // line had been captured.
  ASSERT_EQ(log.Lines().size(), 3u);
  for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.type, engine::LogType::Log) << line.message;
}

// The listener is still called, with null in place of the object, so object handlers have to
// accept null. The sender must pass the reference: it notices the destruction, which the raw
// pointer cannot.
TEST_F(EventManagerTest, ADestroyedObjectPassedThroughARefArrivesAsNone) {
  auto* p = Probe("a");
  bus->StartListening("ActorIsKilledEvent", p, &ListenerProbe::OnObject);
  auto* gone = world.CreateGameObject("Gone");
  engine::Ref<engine::GameObject> ref(gone);
  world.DestroyImmediate(gone);
  LogCapture log;
  bus->DispatchEvent("ActorIsKilledEvent", ref);
  EXPECT_EQ(calls, std::vector<std::string>{"a:object:null"});
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"EventManager.TriggerEvent ActorIsKilledEvent ()"});
}

TEST_F(EventManagerTest, RegistrationAndRemovalLogTheNameAndTheListener) {
  auto* p = Probe("a");
  LogCapture log;
  bus->StartListening("LevelCompletedEvent", p, &ListenerProbe::OnNone);
  bus->StopListening("LevelCompletedEvent", p, &ListenerProbe::OnNone);
  // Removal is logged even when the name was never registered, so a StopListening line does not
  // prove that a listener was taken out.
  bus->StopListening("NeverRegisteredEvent", p, &ListenerProbe::OnNone);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "EventManager.StartListening LevelCompletedEvent (ListenerProbe on Screen a)",
                                  "EventManager.StopListening LevelCompletedEvent (ListenerProbe on Screen a)",
                                  "EventManager.StopListening NeverRegisteredEvent (ListenerProbe on Screen a)",
                              }));
}

// The flags silence the log and nothing else: both listeners still receive their events. The
// string event with no listener covers a dispatch that finds nothing to call.
TEST_F(EventManagerTest, WithBothFlagsOffNothingIsLogged) {
  bus->LogTriggersToConsole = false;
  bus->LogListenersToConsole = false;
  auto* p = Probe("a");
  LogCapture log;
  bus->StartListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  bus->StartListening("MoneyEarnedEvent", p, &ListenerProbe::OnInt);
  bus->DispatchEvent("StartLevelEvent");
  bus->DispatchEvent("MoneyEarnedEvent", 3);
  bus->DispatchEvent("NoOneListensEvent", "x");
  bus->StopListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"a:none:", "a:int:3"}));
}

// The flags are swapped halfway. First only the registration appears and the dispatch is silent;
// after the swap the removal is silent and only the dispatch appears. Clearing the capture in
// between keeps the halves apart.
TEST_F(EventManagerTest, EachFlagControlsOnlyItsOwnLines) {
  auto* p = Probe("a");
  bus->LogTriggersToConsole = false;
  LogCapture log;
  bus->StartListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  bus->DispatchEvent("StartLevelEvent");
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{"EventManager.StartListening StartLevelEvent (ListenerProbe on Screen a)"});
  log.Clear();
  bus->LogTriggersToConsole = true;
  bus->LogListenersToConsole = false;
  bus->StopListening("StartLevelEvent", p, &ListenerProbe::OnNone);
  bus->DispatchEvent("StartLevelEvent");
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"EventManager.TriggerEvent StartLevelEvent ()"});
}

// Adding b, a, b gives the calls b, a, b: the order is that of registration, not of creation, and
// a repeated registration is kept as a second entry.
TEST_F(EventManagerTest, ListenersAreCalledInTheOrderTheyWereAddedAndTwiceWhenAddedTwice) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("E", b, &ListenerProbe::OnNone);
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->StartListening("E", b, &ListenerProbe::OnNone);
  bus->DispatchEvent("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"b:none:", "a:none:", "b:none:"}));
}

// Delegates are compared by target and operation, not by identity. Callers can therefore bind a
// new delegate for removal and need not keep the one they registered. The target counts too: b
// uses the same operation and stays.
TEST_F(EventManagerTest, AFreshlyBoundDelegateForTheSameTargetAndOperationRemovesTheEarlierOne) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("E", engine::Delegate<void(int)>::Bind(a, &ListenerProbe::OnInt));
  bus->StartListening("E", engine::Delegate<void(int)>::Bind(b, &ListenerProbe::OnInt));
  bus->StopListening("E", engine::Delegate<void(int)>::Bind(a, &ListenerProbe::OnInt));
  bus->DispatchEvent("E", 1);
  EXPECT_EQ(calls, std::vector<std::string>{"b:int:1"});
}

// An entry goes only when channel, target and operation all match. Each call below differs from
// the registered entry in one of them.
TEST_F(EventManagerTest, RemovingAListenerThatIsNotThereChangesNothing) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->StopListening("E", b, &ListenerProbe::OnNone);          // another target
  bus->StopListening("E", a, &ListenerProbe::Throw);           // another operation
  bus->StopListening("E", a, &ListenerProbe::OnInt);           // another channel
  bus->DispatchEvent("E");
  EXPECT_EQ(calls, std::vector<std::string>{"a:none:"});
}

// One removal clears both entries, so registrations are not counted in pairs: after adding twice,
// a single StopListening ends the calls.
TEST_F(EventManagerTest, RemovalTakesOutEveryEntryOfAListenerAddedTwice) {
  auto* a = Probe("a");
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->StopListening("E", a, &ListenerProbe::OnNone);
  bus->DispatchEvent("E");
  EXPECT_TRUE(calls.empty());
}

// A listener that, while handling an event, makes another listener of the same channel go away: the other one
// was registered before the dispatch began, so it is still called in that dispatch, and not in the next.
class Unregisterer : public engine::Component {
 public:
  EventManager* bus = nullptr;
  ListenerProbe* victim = nullptr;
  ListenerProbe* newcomer = nullptr;
  std::vector<std::string>* calls = nullptr;
  void OnLevelCompleted() {
    calls->push_back("unregisterer");
    if (victim) bus->StopListening("LevelCompletedEvent", victim, &ListenerProbe::OnNone);
    if (newcomer) bus->StartListening("LevelCompletedEvent", newcomer, &ListenerProbe::OnNone);
    // Clearing both pointers makes the change happen once. Otherwise the second dispatch would
    // register the newcomer again and leave it with two entries.
    victim = nullptr;
    newcomer = nullptr;
  }
};

TEST_F(EventManagerTest, AListenerRemovedDuringADispatchIsStillCalledInItButNotInTheNext) {
  auto* u = world.CreateGameObject("Gameplay")->AddComponent<Unregisterer>();
  auto* victim = Probe("victim");
  u->bus = bus;
  u->victim = victim;
  u->calls = &calls;
  // The unregisterer has to come before its victim. In the other order the victim would already
  // have been called when the removal happens, and the case would prove nothing.
  bus->StartListening("LevelCompletedEvent", u, &Unregisterer::OnLevelCompleted);
  bus->StartListening("LevelCompletedEvent", victim, &ListenerProbe::OnNone);
  bus->DispatchEvent("LevelCompletedEvent");
  EXPECT_EQ(calls, (std::vector<std::string>{"unregisterer", "victim:none:"}));
  calls.clear();
  bus->DispatchEvent("LevelCompletedEvent");
  EXPECT_EQ(calls, std::vector<std::string>{"unregisterer"});
}

// The counterpart for additions: the newcomer is appended while the channel is being walked, yet
// the first dispatch ends without it. A walk over the live list could reach it in the same
// dispatch, and a listener that keeps adding listeners might then never finish.
TEST_F(EventManagerTest, AListenerAddedDuringADispatchIsCalledFromTheNextOne) {
  auto* u = world.CreateGameObject("Gameplay")->AddComponent<Unregisterer>();
  auto* newcomer = Probe("new");
  u->bus = bus;
  u->newcomer = newcomer;
  u->calls = &calls;
  bus->StartListening("LevelCompletedEvent", u, &Unregisterer::OnLevelCompleted);
  bus->DispatchEvent("LevelCompletedEvent");
  EXPECT_EQ(calls, std::vector<std::string>{"unregisterer"});
  calls.clear();
  bus->DispatchEvent("LevelCompletedEvent");
  EXPECT_EQ(calls, (std::vector<std::string>{"unregisterer", "new:none:"}));
}

TEST_F(EventManagerTest, ListenersRegisteredOnAnotherNameDuringADispatchAreKept) {
  // A listener that registers under a brand-new name grows the map while the dispatch walks its channel.
  auto* a = Probe("a");
  auto* b = Probe("b");
  struct Grower : engine::Component {
    EventManager* bus = nullptr;
    ListenerProbe* b = nullptr;
    void OnE() {
      // Uses 64 new names so that the map has to grow while the outer dispatch is still in
      // progress.
      for (int i = 0; i < 64; ++i) bus->StartListening("New" + std::to_string(i), b, &ListenerProbe::OnNone);
    }
  };
  auto* g = world.CreateGameObject("Grower")->AddComponent<Grower>();
  g->bus = bus;
  g->b = b;
  bus->StartListening("E", g, &Grower::OnE);
  // Registered after the grower, so its call happens once the map has grown. Its record shows that
  // the walk went on correctly.
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->DispatchEvent("E");
  // The loop runs from 0 to 63, so this is the last name added. Its delivery to b shows that
  // registrations made during the dispatch were kept.
  bus->DispatchEvent("New63");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:none:", "b:none:"}));
}

// The bus does not catch what a listener throws. The exception passes through DispatchEvent to the
// caller, and b, which is next in order, is not called. A listener that must not stop the others
// has to handle its own errors.
TEST_F(EventManagerTest, AnErrorInAListenerEndsTheDispatchAndReachesTheSender) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("E", a, &ListenerProbe::Throw);
  bus->StartListening("E", b, &ListenerProbe::OnNone);
  EXPECT_THROW(bus->DispatchEvent("E"), std::runtime_error);
  EXPECT_EQ(calls, std::vector<std::string>{"a:none:throw"});
}

TEST_F(EventManagerTest, AListenerWhoseObjectWasDestroyedWithoutUnregisteringIsSkipped) {
  auto* a = Probe("a");
  auto* b = Probe("b");
  bus->StartListening("E", a, &ListenerProbe::OnNone);
  bus->StartListening("E", b, &ListenerProbe::OnNone);
  // The object is gone before the dispatch, while its entry was never removed with StopListening.
  // The bus has to notice the dead target, pass over it and go on to b.
  world.DestroyImmediate(&a->gameObject());
  bus->DispatchEvent("E");
  EXPECT_EQ(calls, std::vector<std::string>{"b:none:"});
}

TEST_F(EventManagerTest, HandBuiltDelegatesAndFreeFunctionsAreListenersToo) {
  static int received = 0;
  // A static keeps its value if the test is run again in the same process, so it is set back to 0
  // here.
  received = 0;
  // The lambda captures nothing, so the plus sign can turn it into a plain function pointer. It
  // can still use the counter because that is static.
  auto fn = +[](int v) { received += v; };
  bus->StartListening("E", engine::Delegate<void(int)>::FromFunction(fn));
  LogCapture log;
  bus->DispatchEvent("E", 4);
  bus->StopListening("E", engine::Delegate<void(int)>::FromFunction(fn));
  bus->DispatchEvent("E", 4);
  // Only the first dispatch counts; had the removal failed, the second would bring the sum to 8.
  EXPECT_EQ(received, 4);
  // A plain function has no component or object to name, so the line shows "delegate" in the
  // brackets instead.
  EXPECT_EQ(log.Count("EventManager.StopListening E (delegate)"), 1);
}

}  // namespace
